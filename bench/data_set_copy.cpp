/*
 * Splits a data set's name at its first colon, copies the file behind it in chunks under a unique
 * name, and puts the server's part back in front of the copy's path. The constructor throws when a
 * file cannot be opened or the copying fails; the destructor removes the copy.
 */
#include "data_set_copy.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <stdexcept>

#include <unistd.h>

namespace {

// "host/port:path" or "host:path"; a plain path has no colon (these machines have no drive letters).
qsizetype serverSeparator(const QString &dataSet)
{
    return dataSet.indexOf(QLatin1Char(':'));
}

} // namespace

QString DataSetCopy::fileOf(const QString &dataSet)
{
    const qsizetype colon = serverSeparator(dataSet);
    // "localhost/3050:/data/full.fdb" gives "/data/full.fdb".
    return colon < 0 ? dataSet : dataSet.mid(colon + 1);
}

DataSetCopy::DataSetCopy(const QString &dataSet, const QString &folder)
{
    const QString source = fileOf(dataSet);
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("cannot read the data set %1 (a server's data set must be a file on "
                                                "this machine, to be copied)")
                                     .arg(source)
                                     .toStdString());
    const QFileInfo info(source);
    const QString into = folder.isEmpty() ? info.absolutePath() : folder;
    QTemporaryFile to(into + QStringLiteral("/") + info.completeBaseName() + QStringLiteral("-copy-XXXXXX.fdb"));
    to.setAutoRemove(false);
    if (!to.open())
        throw std::runtime_error(QStringLiteral("cannot write a copy of the data set into %1").arg(into).toStdString());
    m_file = to.fileName();
    constexpr qint64 kChunk = 4 << 20;
    while (!from.atEnd()) {
        const QByteArray chunk = from.read(kChunk);
        if (chunk.isEmpty() || to.write(chunk) != chunk.size()) {
            // No destructor runs for a constructor that throws, and automatic removal is off, so
            // the half-written file must go here.
            to.remove();
            throw std::runtime_error(QStringLiteral("copying the data set into %1 failed").arg(m_file).toStdString());
        }
    }
    // fdatasync sees only what has reached the kernel, so QFile's own buffer is handed over first.
    to.flush();
    ::fdatasync(to.handle());
    to.close();
    const qsizetype colon = serverSeparator(dataSet);
    m_database = colon < 0 ? m_file : dataSet.left(colon + 1) + m_file;
}

DataSetCopy::~DataSetCopy()
{
    QFile::remove(m_file);
}
