// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_EDITOR_DISKCOPYWATCH_H
#define SCRIVET_EDITOR_DISKCOPYWATCH_H

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

// Keeps track of a document's file on disk: what it held when the editor
// last read or wrote it, and whether someone else has changed it since. The
// file is read as the document reads it (without blocking, checked once
// open): a path that has become a FIFO or a device is never read from.
class CDiskCopyWatch : public QObject
{
    Q_OBJECT
public:
    explicit CDiskCopyWatch(QObject *parent = nullptr);

    // The file now holds bytes, as the editor read or wrote them.
    void track(const QString &path, const QByteArray &bytes);
    // The editor wrote to the file but could not say what it holds now (a
    // save that failed part way): whatever the file holds now is the
    // editor's doing, never a change from outside.
    void ownWriteFailed();
    // Whether the file exists and holds something else than it did then.
    bool diskDiffers() const;

signals:
    // The file changed on disk and holds something else than the editor
    // last read or wrote; told once for each new content.
    void changedOutside();
    // The path now names something else than a regular file (a FIFO, a
    // device, a folder); told once until it is a file again.
    void replacedByNonFile();

private:
    void fileChanged();

    QFileSystemWatcher m_watcher;
    QString m_path;
    QByteArray m_digest;
    QByteArray m_toldDigest;
    bool m_toldNonFile = false;
};

#endif
