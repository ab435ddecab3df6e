#include "folder_replacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <filesystem>
#include <system_error>

#include "store/file_lock.h"
#include "store/system_error_text.h"

#if defined(Q_OS_LINUX)
#include <cerrno>
#include <cstdio>  // renameat2
#include <fcntl.h>  // AT_FDCWD
#endif

namespace qarnet {

namespace {

FolderReplacement::Testing& testing()
{
    static FolderReplacement::Testing instance;
    return instance;
}

std::filesystem::path fsPath(const QString& path)
{
#if defined(Q_OS_WIN)
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString systemText(const std::error_code& code)
{
    return systemErrorText(code);
}

bool rename(const QString& from, const QString& to, QString* error)
{
    std::error_code code;
    std::filesystem::rename(fsPath(from), fsPath(to), code);
    if (code && error)
        *error = QStringLiteral("无法把文件夹 %1 改名为 %2（%3）").arg(native(from), native(to), systemText(code));
    return !code;
}

// True when the two entries changed places in one step. `unsupported` is set
// when the system or the file system has no such step.
bool exchange(const QString& a, const QString& b, bool* unsupported, QString* error)
{
    *unsupported = true;
#if defined(Q_OS_LINUX) && defined(RENAME_EXCHANGE)
    if (::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
                    RENAME_EXCHANGE)
        == 0) {
        *unsupported = false;
        return true;
    }
    const int code = errno;
    *unsupported = code == EINVAL || code == ENOSYS || code == ENOTSUP || code == EXDEV;
    if (!*unsupported && error)
        *error = QStringLiteral("无法用文件夹 %1 替换 %2（%3）")
                     .arg(native(a), native(b), systemText(std::error_code(code, std::generic_category())));
#else
    Q_UNUSED(a);
    Q_UNUSED(b);
    Q_UNUSED(error);
#endif
    return false;
}

bool entryExists(const QString& path)
{
    std::error_code code;
    return std::filesystem::symlink_status(fsPath(path), code).type() != std::filesystem::file_type::not_found
        && !code;
}

}  // namespace

bool isLink(const QString& path)
{
    const QFileInfo info(path);
    return info.isSymbolicLink() || info.isJunction();
}

bool removeTree(const QString& path)
{
    // remove_all removes a link itself and never descends through one.
    std::error_code code;
    std::filesystem::remove_all(fsPath(path), code);
    return !code && !entryExists(path);
}

FolderReplacement::FolderReplacement(const QString& finalPath)
    : m_finalPath(QDir::cleanPath(QFileInfo(finalPath).absoluteFilePath()))
{
}

FolderReplacement::~FolderReplacement()
{
    if (!m_committed && !m_stopped && !m_newPath.isEmpty())
        removeTree(m_newPath);
}

void FolderReplacement::setTesting(const Testing& value)
{
    testing() = value;
}

bool FolderReplacement::reached(ReplaceStep step)
{
    if (testing().stop && testing().stop(step))
        m_stopped = true;
    return !m_stopped;
}

// What an earlier replacement left beside the final name: its new folders
// and the old folders it moved aside. Where it was killed between moving the
// old folder aside and renaming the new one, the final name is empty and the
// new folder complete (it is moved aside only then): it takes the final name.
void FolderReplacement::tidyLeftovers()
{
    const QFileInfo final(m_finalPath);
    const QDir parent = final.absoluteDir();
    const QString newMark = QLatin1Char('.') + final.fileName() + QStringLiteral(".new-");
    const QString oldMark = QLatin1Char('.') + final.fileName() + QStringLiteral(".old-");
    const QStringList leftovers =
        parent.entryList({newMark + QLatin1Char('*'), oldMark + QLatin1Char('*')},
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (!entryExists(m_finalPath)) {
        for (const QString& name : leftovers) {
            if (!name.startsWith(oldMark) || isLink(parent.filePath(name)))
                continue;
            const QString written = parent.filePath(newMark + name.mid(oldMark.size()));
            const bool newComplete = entryExists(written) && !isLink(written);
            rename(newComplete ? written : parent.filePath(name), m_finalPath, nullptr);
            break;
        }
    }
    for (const QString& name : leftovers) {
        if (entryExists(parent.filePath(name)))
            removeTree(parent.filePath(name));  // what stays is tried again next time
    }
}

bool FolderReplacement::begin(QString* error)
{
    if (isLink(m_finalPath)) {
        *error = QStringLiteral("导出文件夹 %1 是一个符号链接，为了不改动它所指向的文件夹，导出没有进行；"
                                "请删除这个链接后再导出")
                     .arg(native(m_finalPath));
        return false;
    }
    const QFileInfo final(m_finalPath);
    if (final.exists() && !final.isDir()) {
        *error = QStringLiteral("%1 不是文件夹，导出没有进行").arg(native(m_finalPath));
        return false;
    }
    // One replacement of a folder at a time: a second export of the same unit
    // (another window, qarnet-cli) would take this one's new folder for the
    // leftover of an interrupted one.
    m_lock = std::make_unique<FileLock>(
        final.absoluteDir().filePath(QLatin1Char('.') + final.fileName() + QStringLiteral(".lock")));
    QString reason;
    switch (m_lock->tryTake(&reason)) {
    case FileLock::Outcome::Taken: break;
    case FileLock::Outcome::HeldByAnother:
        *error = QStringLiteral("另一个导出正在写入 %1，这次导出没有进行；请等它完成后再导出").arg(native(m_finalPath));
        return false;
    case FileLock::Outcome::Failed:
        *error = QStringLiteral("无法在 %1 中建立导出的锁文件（%2），导出没有进行").arg(native(final.absolutePath()), reason);
        return false;
    }
    tidyLeftovers();
    QTemporaryDir created(final.absoluteDir().filePath(QLatin1Char('.') + final.fileName()
                                                       + QStringLiteral(".new-XXXXXX")));
    if (!created.isValid()) {
        *error = QStringLiteral("无法在 %1 中建立导出文件夹（%2）")
                     .arg(native(final.absolutePath()), systemErrorText(created.errorString()));
        return false;
    }
    created.setAutoRemove(false);
    m_newPath = QDir::cleanPath(created.path());
    if (!reached(ReplaceStep::Created)) {
        *error = QStringLiteral("导出被中断");
        return false;
    }
    return true;
}

bool FolderReplacement::commit(QString* error)
{
    // A simulated kill stops at once and leaves everything as it lies.
    auto go = [&](ReplaceStep step) {
        if (reached(step))
            return true;
        *error = QStringLiteral("导出被中断");
        return false;
    };
    if (!go(ReplaceStep::Written))
        return false;
    if (isLink(m_finalPath)) {  // made a link while the export was written
        *error = QStringLiteral("导出文件夹 %1 是一个符号链接，导出没有进行").arg(native(m_finalPath));
        return false;
    }
    if (!entryExists(m_finalPath)) {
        if (!rename(m_newPath, m_finalPath, error))
            return false;
        m_committed = true;
        return go(ReplaceStep::RenamedIntoPlace) && go(ReplaceStep::OldRemoved);
    }
    bool unsupported = true;
    if (!testing().twoRenames) {
        if (exchange(m_newPath, m_finalPath, &unsupported, error)) {
            // The old folder now lies where the new one was written.
            m_committed = true;
            if (!go(ReplaceStep::MovedAside) || !go(ReplaceStep::RenamedIntoPlace))
                return false;
            removeTree(m_newPath);  // what stays is removed by the next replacement
            return go(ReplaceStep::OldRemoved);
        }
        if (!unsupported)
            return false;
    }
    const QString suffix = m_newPath.mid(m_newPath.lastIndexOf(QStringLiteral(".new-")) + 5);
    const QFileInfo final(m_finalPath);
    const QString aside =
        final.absoluteDir().filePath(QLatin1Char('.') + final.fileName() + QStringLiteral(".old-") + suffix);
    if (!rename(m_finalPath, aside, error))
        return false;
    if (!go(ReplaceStep::MovedAside))
        return false;
    if (!rename(m_newPath, m_finalPath, error)) {
        rename(aside, m_finalPath, nullptr);  // the old folder back in its place
        return false;
    }
    m_committed = true;
    if (!go(ReplaceStep::RenamedIntoPlace))
        return false;
    removeTree(aside);
    return go(ReplaceStep::OldRemoved);
}

}  // namespace qarnet
