#include "app/commandline.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace {

// The options the application object and its platform plugins take out of
// the command line for themselves, with one dash or two. They reach Qt
// untouched (main() hands it the whole command line) and are passed over
// here. Those with a value take the next argument; the ones Qt also accepts
// as "-style=fusion" are marked.
struct ToolkitOption
{
    const char *name;
    bool takesValue;
    bool valueAfterEquals;
};
const ToolkitOption toolkitOptions[] = {
    {"platform", true, false},
    {"platformpluginpath", true, false},
    {"platformtheme", true, false},
    {"plugin", true, false},
    {"qwindowgeometry", true, false},
    {"qwindowtitle", true, false},
    {"qwindowicon", true, false},
    {"session", true, false},
    {"reverse", false, false},
    {"style", true, true},
    {"stylesheet", true, true},
    {"widgetcount", false, false},
    {"qmljsdebugger", true, true},
    {"testability", false, false},
    // The X11 platform's own.
    {"display", true, false},
    {"geometry", true, false},
    {"title", true, false},
    {"icon", true, false},
    {"name", true, false},
    {"visual", true, false},
    {"nograb", false, false},
    {"dograb", false, false},
};

QStringList withoutToolkitOptions(const QStringList &arguments)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const QString bare = argument.startsWith(QLatin1String("--")) ? argument.mid(2)
            : argument.startsWith(u'-')                               ? argument.mid(1)
                                                                      : QString();
        const auto option = std::find_if(
            std::begin(toolkitOptions), std::end(toolkitOptions), [&](const ToolkitOption &o) {
                const QLatin1String name(o.name);
                return bare == name
                    || (o.valueAfterEquals && bare.startsWith(name) && bare.mid(name.size(), 1) == QLatin1String("="));
            });
        if (i == 0 || bare.isEmpty() || option == std::end(toolkitOptions)) {
            kept.append(argument);
            continue;
        }
        if (option->takesValue && bare == QLatin1String(option->name))
            ++i;
    }
    return kept;
}

// Written out rather than made by the parser, which counts characters, not
// the columns a terminal gives them: Japanese text takes two a character.
// No line is wider than 80 columns, the descriptions stand in one column,
// and 「ファイル:行: 内容」 is never broken.
QString formattedHelp(const QString &program)
{
    return QStringLiteral("使い方: %1 [オプション] [ファイル…]\n").arg(program.isEmpty() ? "makuedit" : program)
        + QStringLiteral("方向幕データ（.madt）を編集します。\n"
                         "Qt の標準のオプション（-platform、-style など）も使えます。\n"
                         "\n"
                         "オプション:\n"
                         "  -h, --help     この説明を表示します。\n"
                         "  -v, --version  版を表示します。\n"
                         "  --check        ファイルを開かずに調べ、問題を「ファイル:行: 内容」の形で\n"
                         "                 一行ずつ表示します（ファイル全体の問題には行がありません）。\n"
                         "                 終了コードは、問題がなければ 0（警告だけのときも 0）、\n"
                         "                 問題があれば 1、読めないファイルがあれば 2 です。\n"
                         "\n"
                         "引数:\n"
                         "  ファイル       開く（--check では調べる）データファイル\n");
}

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("方向幕データ（.madt）を編集します。\n"
                                                    "Qt の標準のオプション（-platform、-style など）も使えます。"));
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
    if (!parser.parse(withoutToolkitOptions(arguments))) {
        result.action = Action::Error;
        result.error = parser.errorText();
        return result;
    }
    result.files = parser.positionalArguments();
    if (parser.isSet(help)) {
        result.action = Action::Help;
        result.helpText = formattedHelp(QFileInfo(arguments.value(0)).fileName());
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
