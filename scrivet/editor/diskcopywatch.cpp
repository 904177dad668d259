// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/editor/diskcopywatch.h"

#include "scrivet/editor/regularfile.h"

#include <QFile>
#include <QHashFunctions>

#include <cstring>

namespace {

// A fixed seed: digests are compared only within one run, and a non-zero
// seed lets Qt use its hardware-assisted hash.
constexpr std::size_t DigestSeed = 0x9e3779b97f4a7c15ULL;

// The length and a 64-bit hash of the bytes. It tells whether a file holds
// what the editor last read or wrote, which needs no cryptographic hash;
// SHA-256 of a 10 MB script alone cost tens of milliseconds when opening it.
QByteArray Digest(const QByteArray &bytes)
{
    const quint64 parts[2] = {quint64(bytes.size()),
                              quint64(qHashBits(bytes.constData(), std::size_t(bytes.size()), DigestSeed))};
    QByteArray digest(sizeof parts, Qt::Uninitialized);
    std::memcpy(digest.data(), parts, sizeof parts);
    return digest;
}

// The digest of the file's content; empty when it cannot be read, or is no
// regular file (*notRegular then).
QByteArray DigestOfFile(const QString &path, bool *notRegular = nullptr)
{
    QFile file(path);
    QString error;
    if (!OpenRegularFile(file, &error, notRegular))
        return QByteArray();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QByteArray();
    return Digest(bytes);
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
    m_toldNonFile = false;
}

void CDiskCopyWatch::ownWriteFailed()
{
    if (m_path.isEmpty())
        return;
    const QByteArray now = DigestOfFile(m_path);
    if (!now.isEmpty())
        m_toldDigest = now;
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
    bool notRegular = false;
    const QByteArray now = DigestOfFile(m_path, &notRegular);
    if (notRegular) {
        if (!m_toldNonFile) {
            m_toldNonFile = true;
            emit replacedByNonFile();
        }
        return;
    }
    m_toldNonFile = false;
    if (now.isEmpty() || now == m_digest || now == m_toldDigest)
        return;
    m_toldDigest = now;
    emit changedOutside();
}
