#include "scrivet/editor/diskcopywatch.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

QByteArray Digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// The digest of the file's content; empty when it cannot be read.
QByteArray DigestOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result();
}

} // namespace

CDiskCopyWatch::CDiskCopyWatch(QObject *parent)
    : QObject(parent)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &CDiskCopyWatch::fileChanged);
}

void CDiskCopyWatch::track(const QString &path, const QByteArray &bytes)
{
    if (path != m_path) {
        if (!m_path.isEmpty())
            m_watcher.removePath(m_path);
        m_path = path;
    }
    // A save by rename replaces the file the watch was on.
    if (!m_watcher.files().contains(m_path))
        m_watcher.addPath(m_path);
    m_digest = Digest(bytes);
    m_toldDigest.clear();
}

bool CDiskCopyWatch::diskDiffers() const
{
    if (m_path.isEmpty())
        return false;
    const QByteArray now = DigestOfFile(m_path);
    return !now.isEmpty() && now != m_digest;
}

void CDiskCopyWatch::fileChanged()
{
    // Programs that save by rename leave the watch on the file that went.
    if (!m_watcher.files().contains(m_path) && QFile::exists(m_path))
        m_watcher.addPath(m_path);
    const QByteArray now = DigestOfFile(m_path);
    if (now.isEmpty() || now == m_digest || now == m_toldDigest)
        return;
    m_toldDigest = now;
    emit changedOutside();
}
