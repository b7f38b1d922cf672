/*
 * Turns an errno value into a Japanese reason for a failed read or write. The QFileDevice overload
 * first corrects errno from what the device records, then uses the same mapping.
 */
#include "signdata/fileerror.h"

#include <QFileDevice>

#include <cerrno>

QString FileError::reason(int error, Access access, const QString &systemText)
{
    switch (error) {
    case EACCES:
    case EPERM:
        // Only permission errors depend on the access direction.
        return access == Access::Read ? QStringLiteral("読む許可がありません")
                                      : QStringLiteral("書き込む許可がありません");
    case EROFS: return QStringLiteral("読み取り専用の場所です");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("ディスクがいっぱいです");
    case ENAMETOOLONG: return QStringLiteral("ファイル名が長すぎます");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("フォルダがありません");
    case EISDIR: return QStringLiteral("同じ名前のフォルダがあります");
    case EEXIST: return QStringLiteral("同じ名前のファイルがあります");
    case EFBIG: return QStringLiteral("ファイルが大きすぎます");
    case EIO: return QStringLiteral("ディスクの読み書きに失敗しました");
    case EMFILE:
    case ENFILE: return QStringLiteral("開いているファイルが多すぎます");
    case ENOMEM: return QStringLiteral("メモリが足りません");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("ほかのプログラムが使っています");
    case ELOOP: return QStringLiteral("リンクがループしています");
    case ESTALE:
    case ENXIO:
    case ENODEV: return QStringLiteral("ファイルのある場所につながっていません");
    // Causes not foreseen here fall back to the system's own text, which is shown inside the
    // parentheses.
    default: return QStringLiteral("システムのエラーです（%1）").arg(systemText);
    }
}

QString FileError::reason(int error, Access access, const QFileDevice &file)
{
    // A write the disk had no room for is known to the device for certain;
    // errno may have been overwritten since, by the clean-up after it.
    if (access == Access::Write && file.error() == QFileDevice::ResourceError)
        error = ENOSPC;
    else if (error == 0 && file.error() == QFileDevice::PermissionsError)
        error = EACCES;
    return reason(error, access, file.errorString());
}
