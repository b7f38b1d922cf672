/*
 * Turns the program's arguments into one CommandLine that names an action, its files and its
 * options, or an error text to print. Qt's own toolkit options are first taken out of a copy of
 * the list, so QCommandLineParser sees only the editor's options and files. Unknown option names
 * are reported with the dashes the user typed, read from the unfiltered list. After a good parse,
 * parse settles on one action through a fixed order of checks, help first. Each mode's helper
 * reads that mode's options and returns the first problem as text, empty when there is none.
 */
#include "app/commandline.h"

#include "faces/facestyle.h"

#include <QColor>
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
    // Compared with the argument's text after its one or two dashes are stripped, so "-style" and
    // "--style" both match.
    const char *name;
    // When set and the option stands alone, as in "-platform offscreen", the next argument is its
    // value and is dropped along with it.
    bool takesValue;
    // When set, "style=fusion" also matches; only that one argument is dropped, since the value is
    // inside it.
    bool valueAfterEquals;
};
// Searched in order by find_if. A name that begins another, such as style and stylesheet, still
// matches only the right entry, because a longer argument matches a shorter name only when "="
// follows that name.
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

// The program name at index 0, arguments without a leading dash and options not in the table are
// all kept, in order, for the parser. Example: ["makuedit", "-style", "fusion",
// "--stylesheet=a.qss", "x.madt"] keeps ["makuedit", "x.madt"].
QStringList withoutToolkitOptions(const QStringList &arguments)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // A lone "-" or "--" strips to an empty bare name and is kept like a plain argument.
        const QString bare = argument.startsWith(QLatin1String("--")) ? argument.mid(2)
            : argument.startsWith(u'-')                               ? argument.mid(1)
                                                                      : QString();
        const auto option = std::find_if(
            std::begin(toolkitOptions), std::end(toolkitOptions), [&](const ToolkitOption &o) {
                const QLatin1String name(o.name);
                return bare == name
                    || (o.valueAfterEquals && bare.startsWith(name) && bare.mid(name.size(), 1) == QLatin1String("="));
            });
        // Index 0 is the program's own name, kept even if it begins with a dash.
        if (i == 0 || bare.isEmpty() || option == std::end(toolkitOptions)) {
            kept.append(argument);
            continue;
        }
        // The "name=value" form carries its own value, so only the exact bare name skips the next
        // argument. A value option at the very end just moves i past the end, and the loop stops.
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
    // The program name fills only the first literal and the size bounds fill only the second, so a
    // "%1" inside a program name is never taken for a placeholder. With no program name,
    // "makuedit" is shown.
    return QStringLiteral("使い方: %1 [オプション] [ファイル…]\n").arg(program.isEmpty() ? "makuedit" : program)
        + QStringLiteral("方向幕データ（.madt）を編集します。\n"
                         "Qt の標準のオプション（-platform、-style など）も使えます。\n"
                         "\n"
                         "オプション:\n"
                         "  -h, --help         この説明を表示します。\n"
                         "  -v, --version      版を表示します。\n"
                         "  --check            ファイルを開かずに調べ、問題を「ファイル:行: 内容」の\n"
                         "                     形で一行ずつ表示します（ファイル全体の問題には行が\n"
                         "                     ありません）。終了コードは、問題がなければ 0\n"
                         "                     （警告だけのときも 0）、問題があれば 1、読めない\n"
                         "                     ファイルがあれば 2 です。\n"
                         "  --make-faces       ファイルが挙げている幕画像でデータフォルダにないものを、\n"
                         "                     幕の名前の文字で作ります（白紙の \\shiro.BMP は白一色）。\n"
                         "                     ある画像もファイルも変えません。作った画像と作れない\n"
                         "                     画像を「ファイル:行: 内容」の形で一行ずつ表示します。\n"
                         "                     終了コードは、全部作れたか作るものがなければ 0、\n"
                         "                     作れない画像があれば 1、ファイルが読めないか\n"
                         "                     オプションが正しくなければ 2 です。\n"
                         "  --export-roll      ファイルの行先の幕（--section types では種別の幕）を\n"
                         "                     順に縦につないで、一枚の PNG 画像に書き出します\n"
                         "                     （--export-roll ファイル 出力.png）。終了コードは、\n"
                         "                     書き出せば 0、画像のない幕や読めない幕を灰色の枠で\n"
                         "                     書き出したときは 1、ファイルが読めないかオプションが\n"
                         "                     正しくなければ 2 です。\n"
                         "  --section 幕       --export-roll で書き出す幕。types（種別）か\n"
                         "                     destinations（行先、既定）です。\n"
                         "  --cut-roll         幕を縦につないだ一枚の画像を幕ごとに切り分け、\n"
                         "                     フォルダに 24 ビットの BMP で書きます（--cut-roll\n"
                         "                     画像 フォルダ）。区切りは画像の中の規則正しい線から\n"
                         "                     見つけます。終了コードは、書けば 0、区切りが\n"
                         "                     見つからなければ 1、画像が読めないか、同じ名前の\n"
                         "                     ファイルがあるか、オプションが正しくなければ 2 です。\n"
                         "  --height 高さ      --cut-roll の幕の高さ（ピクセル）。指定すると区切りを\n"
                         "                     探さず、この高さで切ります。\n"
                         "  --gap 高さ         --height で切るときの幕と幕の間の高さ（既定は 0）。\n"
                         "  --top 高さ         --height で切るときの最初の幕の上の余白（既定は 0）。\n"
                         "  --size 幅x高さ     作る画像の大きさ（例 400x100、%1〜%2 ピクセル）。\n"
                         "                     既定は種別と行先それぞれで、いちばん多い画像の大きさ\n"
                         "                     （画像がなければ 400x100）です。\n"
                         "  --font 名前        文字のフォント（太字で描きます）。既定は\n"
                         "                     Noto Sans CJK JP（なければ、ほかの日本語のフォント）。\n"
                         "  --foreground 色    文字の色。white などの名前か #rrggbb で、既定は白です。\n"
                         "  --background 色    地の色。書き方は --foreground と同じで、既定は黒です。\n"
                         "  --latin            名前の読みをローマ字にして二行目に描きます（例 横浜\n"
                         "                     Yokohama）。読みのわからない名前は一行だけです。\n"
                         "\n"
                         "引数:\n"
                         "  ファイル           開く（--check では調べる、--make-faces では画像を\n"
                         "                     作る、--export-roll では幕を書き出す）データファイル\n")
              .arg(FaceStyle::MinSide)
              .arg(FaceStyle::MaxSide);
}

// The options that only --make-faces takes.
struct FaceOptions
{
    // Its text goes through FaceStyle::parseSize and then FaceStyle::sizeProblem in
    // readFaceOptions before it is stored.
    QCommandLineOption size{
        QStringLiteral("size"),
        QStringLiteral("作る画像の大きさ（例 400x100）。既定は種別と行先それぞれでいちばん多い画像の大きさです。"),
        QStringLiteral("幅x高さ")};
    QCommandLineOption font{QStringLiteral("font"), QStringLiteral("文字のフォント（太字）。"), QStringLiteral("名前")};
    QCommandLineOption foreground{QStringLiteral("foreground"), QStringLiteral("文字の色。既定は白です。"),
                                  QStringLiteral("色")};
    QCommandLineOption background{QStringLiteral("background"), QStringLiteral("地の色。既定は黒です。"),
                                  QStringLiteral("色")};
    QCommandLineOption latin{QStringLiteral("latin"), QStringLiteral("名前の読みのローマ字を二行目に描きます。")};
};

// The options that only --cut-roll takes.
struct CutOptions
{
    // Must be at least 1 pixel, while gap and top may be 0; readCutOptions passes these least
    // values to rowsProblem.
    QCommandLineOption height{QStringLiteral("height"), QStringLiteral("--cut-roll の幕の高さ（ピクセル）。"),
                              QStringLiteral("高さ")};
    QCommandLineOption gap{QStringLiteral("gap"), QStringLiteral("幕と幕の間の高さ（既定は 0）。"),
                           QStringLiteral("高さ")};
    QCommandLineOption top{QStringLiteral("top"), QStringLiteral("最初の幕の上の余白（既定は 0）。"),
                           QStringLiteral("高さ")};
};

// A number of rows given to --cut-roll: a whole number, at least least.
QString rowsProblem(const QCommandLineParser &parser, const QCommandLineOption &option, int least, int *rows)
{
    bool ok = false;
    const QString text = parser.value(option);
    *rows = text.toInt(&ok);
    // toInt fails on text that is not a whole number, such as "12.5" or "abc", and *rows then
    // holds 0. With least 1, "--height 0" fails too, and the message names height, 0 and 1.
    if (!ok || *rows < least)
        return QStringLiteral("--%1 の「%2」は %3 以上の整数（ピクセル）にしてください")
            .arg(option.names().constFirst(), text)
            .arg(least);
    return {};
}

QString readCutOptions(const QCommandLineParser &parser, const CutOptions &options, RollCut::Options *result)
{
    // Without --height the breaks are found in the image, so --gap and --top have nothing to apply
    // to and are refused.
    if (!parser.isSet(options.height)) {
        if (parser.isSet(options.gap) || parser.isSet(options.top))
            return QStringLiteral("--gap と --top は --height といっしょに指定してください"
                                  "（--height がなければ区切りを画像から見つけます）");
        return {};
    }
    int height = 0;
    // The height goes through a local, so result->height is set only once it passes. Gap and top
    // are read straight into result, which is ignored anyway once a problem comes back, because
    // parse then sets Action::Error.
    if (QString problem = rowsProblem(parser, options.height, 1, &height); !problem.isEmpty())
        return problem;
    result->height = height;
    // Left as RollCut::Options starts them when not given.
    if (parser.isSet(options.gap)) {
        if (QString problem = rowsProblem(parser, options.gap, 0, &result->gap); !problem.isEmpty())
            return problem;
    }
    if (parser.isSet(options.top)) {
        if (QString problem = rowsProblem(parser, options.top, 0, &result->top); !problem.isEmpty())
            return problem;
    }
    return {};
}

// A colour as Qt reads one: a name ("white") or "#rrggbb". A face has no
// transparency, so a colour that is not opaque is refused rather than
// turned into another.
QString colourProblem(const QString &option, const QString &text, QColor *colour)
{
    *colour = QColor::fromString(text);
    // Example: "red" and "#ff0000" are accepted. "#80ff0000" parses in Qt's #aarrggbb form to
    // alpha 128 and is refused by the next check.
    if (!colour->isValid())
        return QStringLiteral("--%1 の色「%2」が読めません。white などの色の名前か #rrggbb で指定してください")
            .arg(option, text);
    if (colour->alpha() != 255)
        return QStringLiteral("--%1 の色「%2」は透けています。幕の色には透けない色を指定してください")
            .arg(option, text);
    return {};
}

// The options of --make-faces read into what it takes; the first problem,
// empty when there is none.
QString readFaceOptions(const QCommandLineParser &parser, const FaceOptions &options, FaceMaking::Options *result)
{
    // Checks run in the order size, font, latin, foreground, background, and the first failure
    // ends the read. Fields not given keep what FaceMaking::Options starts with.
    if (parser.isSet(options.size)) {
        const QString text = parser.value(options.size);
        const QSize size = FaceStyle::parseSize(text);
        if (!size.isValid())
            return QStringLiteral("--size の「%1」は大きさ（幅x高さ、例 400x100）になっていません").arg(text);
        // Refused here, before a picture of that size is ever allocated.
        if (const QString problem = FaceStyle::sizeProblem(size); !problem.isEmpty())
            return problem;
        result->size = size;
    }
    if (parser.isSet(options.font)) {
        // Trimmed so that a name made only of spaces counts as empty and is refused.
        result->family = parser.value(options.font).trimmed();
        if (result->family.isEmpty())
            return QStringLiteral("--font にはフォントの名前を指定してください");
    }
    // Always written; false when --latin is absent.
    result->latin = parser.isSet(options.latin);
    if (parser.isSet(options.foreground)) {
        if (const QString problem
            = colourProblem(QStringLiteral("foreground"), parser.value(options.foreground), &result->foreground);
            !problem.isEmpty())
            return problem;
    }
    if (parser.isSet(options.background)) {
        if (const QString problem
            = colourProblem(QStringLiteral("background"), parser.value(options.background), &result->background);
            !problem.isEmpty())
            return problem;
    }
    return {};
}

// The first of --make-faces' own options given without it.
const QCommandLineOption *firstFaceOptionWithout(const QCommandLineParser &parser, const QCommandLineOption &makeFaces,
                                                 const FaceOptions &options)
{
    // With --make-faces present, none of its options is stray. Otherwise they are looked at in a
    // fixed order, so with --font and --size both given alone, --size is the one named.
    if (parser.isSet(makeFaces))
        return nullptr;
    for (const QCommandLineOption *option :
         {&options.size, &options.font, &options.foreground, &options.background, &options.latin}) {
        if (parser.isSet(*option))
            return option;
    }
    return nullptr;
}

// Unknown options named as they are typed, with their dashes: the parser
// names them bare ("bogus"). A longer name comes from two dashes, one letter
// from one ("-x", or a letter of "-xyz") unless it was typed with two.
QString unknownOptionsText(const QStringList &arguments, const QStringList &names)
{
    QStringList typed;
    for (const QString &name : names) {
        const QString longForm = QStringLiteral("--") + name;
        // Example: "--bogus" is shown as '--bogus' and "-x" as '-x'. A one-letter name gets two
        // dashes only when some argument was exactly "--x" or began with "--x=".
        const bool twoDashes = name.size() > 1
            || std::any_of(arguments.begin(), arguments.end(),
                           [&](const QString &a) { return a == longForm || a.startsWith(longForm + u'='); });
        typed.append(QStringLiteral("'%1'").arg(twoDashes ? longForm : QStringLiteral("-") + name));
    }
    // One name gets a sentence of its own; several are joined with ", " into one list.
    if (typed.size() == 1)
        return QStringLiteral("%1 は未知のオプションです。").arg(typed.constFirst());
    return QStringLiteral("未知のオプションです: %1。").arg(typed.join(QStringLiteral(", ")));
}

} // namespace

// Only the first matching branch below sets the action. So help beats version, and both beat every
// later check. Stray mode options are refused before modes are counted, and each mode checks its
// file count before its own options.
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
    const QCommandLineOption makeFaces(
        QStringLiteral("make-faces"),
        QStringLiteral("ファイルが挙げている幕画像でデータフォルダにないものを、幕の名前の文字で作ります。"));
    const QCommandLineOption exportRoll(
        QStringLiteral("export-roll"),
        QStringLiteral("ファイルの幕を順に縦につないで、一枚の PNG 画像に書き出します。"));
    const QCommandLineOption rollSection(QStringLiteral("section"),
                                         QStringLiteral("--export-roll で書き出す幕（types か destinations）。"),
                                         QStringLiteral("幕"));
    const QCommandLineOption cutRoll(QStringLiteral("cut-roll"),
                                     QStringLiteral("幕を縦につないだ画像を幕ごとに切り分けて、フォルダに書きます。"));
    const FaceOptions faceOptions;
    const CutOptions cutOptions;
    parser.addOption(help);
    parser.addOption(cutRoll);
    for (const QCommandLineOption *option : {&cutOptions.height, &cutOptions.gap, &cutOptions.top})
        parser.addOption(*option);
    parser.addOption(exportRoll);
    parser.addOption(rollSection);
    parser.addOption(version);
    parser.addOption(check);
    parser.addOption(makeFaces);
    for (const QCommandLineOption *option :
         {&faceOptions.size, &faceOptions.font, &faceOptions.foreground, &faceOptions.background, &faceOptions.latin})
        parser.addOption(*option);
    parser.addPositionalArgument(
        QStringLiteral("ファイル"),
        QStringLiteral("開く（--check では調べる、--make-faces では画像を作る）データファイル"),
        QStringLiteral("[ファイル…]"));

    CommandLine result;
    // Parsing stops here on unknown options or on an option missing its value. Unknown names get
    // this file's own wording; any other failure gets the parser's text. A bad option therefore
    // wins even over --help.
    if (!parser.parse(withoutToolkitOptions(arguments))) {
        result.action = Action::Error;
        result.error = parser.unknownOptionNames().isEmpty()
            ? parser.errorText()
            : unknownOptionsText(arguments, parser.unknownOptionNames());
        return result;
    }
    // Taken before the branches, so every action, the error ones included, carries the files
    // given.
    result.files = parser.positionalArguments();
    if (parser.isSet(help)) {
        result.action = Action::Help;
        // arguments.value(0) is empty on an empty list, and formattedHelp turns that into
        // "makuedit".
        result.helpText = formattedHelp(QFileInfo(arguments.value(0)).fileName());
    } else if (parser.isSet(version)) {
        result.action = Action::Version;
    } else if (const QCommandLineOption *alone = firstFaceOptionWithout(parser, makeFaces, faceOptions)) {
        result.action = Action::Error;
        result.error
            = QStringLiteral("--%1 は --make-faces といっしょに指定してください").arg(alone->names().constFirst());
    } else if (parser.isSet(rollSection) && !parser.isSet(exportRoll)) {
        result.action = Action::Error;
        result.error = QStringLiteral("--section は --export-roll といっしょに指定してください");
    } else if (!parser.isSet(cutRoll)
               && (parser.isSet(cutOptions.height) || parser.isSet(cutOptions.gap) || parser.isSet(cutOptions.top))) {
        result.action = Action::Error;
        result.error = QStringLiteral("--height、--gap、--top は --cut-roll といっしょに指定してください");
    } else if (int(parser.isSet(check)) + int(parser.isSet(makeFaces)) + int(parser.isSet(exportRoll))
                   + int(parser.isSet(cutRoll))
               > 1) {
        // With two or more modes, the message names --cut-roll if present, else --export-roll.
        // Only --check together with --make-faces reaches the last text.
        result.action = Action::Error;
        result.error = parser.isSet(cutRoll)
            ? QStringLiteral("--cut-roll は --check、--make-faces、--export-roll といっしょに指定できません")
            : parser.isSet(exportRoll)
            ? QStringLiteral("--export-roll は --check や --make-faces といっしょに指定できません")
            : QStringLiteral("--check と --make-faces はいっしょに指定できません");
    } else if (parser.isSet(cutRoll)) {
        result.action = Action::CutRoll;
        // Two files are needed: the image to cut and the folder to write into. The count is
        // checked first, so a wrong count is the error reported even when the options are bad too.
        if (result.files.size() != 2) {
            result.action = Action::Error;
            result.error = QStringLiteral("--cut-roll には切り分ける画像と書き込むフォルダの二つを指定してください"
                                          "（%1個指定されました）")
                               .arg(result.files.size());
        } else if (const QString problem = readCutOptions(parser, cutOptions, &result.cutOptions); !problem.isEmpty()) {
            result.action = Action::Error;
            result.error = problem;
        }
    } else if (parser.isSet(exportRoll)) {
        result.action = Action::ExportRoll;
        // Empty when --section is absent; an empty section falls to Section::Destinations below.
        const QString section = parser.value(rollSection);
        if (result.files.size() != 2) {
            result.action = Action::Error;
            result.error = QStringLiteral("--export-roll にはデータファイルと書き出す画像の二つを指定してください"
                                          "（%1個指定されました）")
                               .arg(result.files.size());
        } else if (parser.isSet(rollSection) && section != QLatin1String("types")
                   && section != QLatin1String("destinations")) {
            result.action = Action::Error;
            result.error = QStringLiteral("--section の「%1」は types（種別）か destinations（行先）にしてください")
                               .arg(section);
        } else {
            result.rollSection = section == QLatin1String("types") ? Section::Types : Section::Destinations;
            // The output PNG is taken off the end, leaving files holding only the data file.
            result.rollOutput = result.files.takeLast();
        }
    } else if (parser.isSet(makeFaces)) {
        result.action = Action::MakeFaces;
        // Exactly one data file is needed; none and several each get their own text.
        if (result.files.size() != 1) {
            result.action = Action::Error;
            result.error = result.files.isEmpty()
                ? QStringLiteral("--make-faces には画像を作るデータファイルを指定してください")
                : QStringLiteral("--make-faces に指定できるファイルは一つだけです（%1個指定されました）")
                      .arg(result.files.size());
        } else if (const QString problem = readFaceOptions(parser, faceOptions, &result.faceOptions);
                   !problem.isEmpty()) {
            result.action = Action::Error;
            result.error = problem;
        }
    } else if (parser.isSet(check)) {
        result.action = Action::Check;
        // --check takes one or more files.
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
