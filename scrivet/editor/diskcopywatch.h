#ifndef SCRIVET_EDITOR_DISKCOPYWATCH_H
#define SCRIVET_EDITOR_DISKCOPYWATCH_H

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

// Keeps track of a document's file on disk: what it held when the editor
// last read or wrote it, and whether someone else has changed it since.
class CDiskCopyWatch : public QObject
{
    Q_OBJECT
public:
    explicit CDiskCopyWatch(QObject *parent = nullptr);

    // The file now holds bytes, as the editor read or wrote them.
    void track(const QString &path, const QByteArray &bytes);
    // Whether the file exists and holds something else than it did then.
    bool diskDiffers() const;

signals:
    // The file changed on disk and holds something else than the editor
    // last read or wrote; told once for each new content.
    void changedOutside();

private:
    void fileChanged();

    QFileSystemWatcher m_watcher;
    QString m_path;
    QByteArray m_digest;
    QByteArray m_toldDigest;
};

#endif
