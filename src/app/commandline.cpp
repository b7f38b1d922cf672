#include "app/commandline.h"

#include <QCommandLineParser>

CommandLine CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("方向幕データ（.madt）を編集します。"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("この説明を表示します。"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("版を表示します。"));
    const QCommandLineOption check(
        QStringLiteral("check"),
        QStringLiteral("ファイルを開かずに調べ、問題を「ファイル:行: 内容」の形で表示します。"
                       "終了コードは問題なしで0、問題ありで1、読めないファイルがあれば2です。"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(check);
    parser.addPositionalArgument(QStringLiteral("ファイル"), QStringLiteral("開く（--check では調べる）データファイル"),
                                 QStringLiteral("[ファイル…]"));

    CommandLine result;
    if (!parser.parse(arguments)) {
        result.action = Action::Error;
        result.error = parser.errorText();
        return result;
    }
    result.files = parser.positionalArguments();
    if (parser.isSet(help)) {
        result.action = Action::Help;
        result.helpText = parser.helpText();
    } else if (parser.isSet(version)) {
        result.action = Action::Version;
    } else if (parser.isSet(check)) {
        result.action = Action::Check;
        if (result.files.isEmpty()) {
            result.action = Action::Error;
            result.error = QStringLiteral("--check には調べるファイルを指定してください");
        }
    } else if (result.files.size() > 1) {
        result.action = Action::Error;
        result.error = QStringLiteral("開けるファイルは一つだけです（%1個指定されました）").arg(result.files.size());
    }
    return result;
}
