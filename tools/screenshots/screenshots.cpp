// Opens a sample sign data file in the editor's own windows, as a user would
// through 開く, and saves a picture of each of the four windows:
//
//     makuedit_screenshots OUTPUT_FOLDER
//
// The background is drawn here and the faces by the editor itself, through
// 幕画像の作成 and 画像のない幕をまとめて作成, so the pictures can be made
// again on any machine whenever a window changes.

#include "app/appsetup.h"
#include "controls/controls.h"
#include "host/qthost.h"
#include "settings/settingsdialog.h"
#include "settings/signpositionwindow.h"
#include "signdata/madtfile.h"
#include "signdata/signtable.h"
#include "windows/facemakerdialog.h"
#include "windows/mainwindow.h"
#include "windows/newdocumentdialog.h"
#include "windows/previewwindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTextStream>

#include <cstdio>

namespace {

// The desktop host, except that the file chooser answers with the sample
// file and a notice is printed instead of waiting for a click.
class ScriptedHost : public QtHost
{
public:
    QString chosenFile;
    QStringList notices;

    void notify(const QString &text) override { notices.append(text); }
    // The faces made are not saved into the sample: 新規作成 drops them.
    SaveAnswer askToSave() override { return SaveAnswer::Discard; }

protected:
    std::optional<QString> runChooser(Chooser, Mode, const QString &, const QString &) override { return chosenFile; }
};

// The faces of one roll share one size, as on a real sign.
const QSize typeFaceSize(96, 40);
const QSize destinationFaceSize(240, 40);
const QSize backgroundSize(447, 145);

// The front of a vehicle around the two sign windows.
QImage background()
{
    QImage image(backgroundSize, QImage::Format_RGB32);
    image.fill(QColor(0xdde3e8));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2e6fb5));
    painter.drawRect(0, 112, backgroundSize.width(), 14);
    painter.setBrush(QColor(0x3a3f47));
    painter.drawRoundedRect(QRect(14, 42, 420, 56), 6, 6);
    return image;
}

struct Face
{
    const char *file;
    const char *name;
    const char *direction;
};

bool writeSample(const QString &folder, QString *path)
{
    if (!background().save(folder + "/haikei.png"))
        return false;

    // Split layout shown as a roll sign: three types, four destinations.
    SignTable table;
    table.clearHeader();
    table.clearRows();
    for (const char *item : {"ma2", "1", "0", "\\haikei.png", "1", "2", "3", "22", "50", "133", "50", "0"})
        table.appendHeader(QString::fromUtf8(item));
    // Every face names the blank template, as new entries do: the editor
    // draws their pictures below.
    const Face rows[] = {
        {"\\shiro.BMP", "01普通", "n"},     {"\\shiro.BMP", "02快速", "n"},    {"\\shiro.BMP", "03急行", "n"},
        {"\\shiro.BMP", "99設定不可", "n"}, {"\\shiro.BMP", "01中央駅", "up"}, {"\\shiro.BMP", "02みなと町", "down"},
        {"\\shiro.BMP", "03北山", "f"},     {"\\shiro.BMP", "04回送", "out"},  {"\\shiro.BMP", "99設定不可", "n"},
        {"\\shiro.BMP", "99設定不可", "n"},
    };
    for (const Face &row : rows)
        table.appendRow({QString::fromUtf8(row.file), QString::fromUtf8(row.name), QString::fromUtf8(row.direction),
                         QStringLiteral("n")});
    *path = folder + "/sample.madt";
    QString error;
    if (!MadtFile::write(*path, table, &error)) {
        QTextStream(stderr) << error << '\n';
        return false;
    }
    return true;
}

// How far the second look at a window grows it.
const QSize grownBy(360, 240);

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Saves the window as OBJECTNAME.png, or OBJECTNAME-SUFFIX.png for a
// second look at it (grown by the user).
bool save(QWidget &window, const QString &folder, const QString &suffix = QString())
{
    settle();
    const QString path = folder + '/' + window.objectName() + (suffix.isEmpty() ? QString() : '-' + suffix) + ".png";
    if (!window.isVisible() || !window.grab().save(path)) {
        QTextStream(stderr) << "could not take " << path << '\n';
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication(app);
    if (argc != 2) {
        QTextStream(stderr) << "usage: makuedit_screenshots OUTPUT_FOLDER\n";
        return 2;
    }
    const QString output = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    // A fixed folder rather than a random one, as the settings dialog shows
    // the background picture's full path: the pictures stay the same from
    // one run to the next.
    QDir sample(QDir::temp().filePath(QStringLiteral("makuedit-sample")));
    sample.removeRecursively();
    ScriptedHost host;
    if (!QDir().mkpath(output) || !QDir().mkpath(sample.path()) || !writeSample(sample.path(), &host.chosenFile)) {
        QTextStream(stderr) << "could not make the sample data\n";
        return 1;
    }

    MainWindow form1(host);
    form1.show();
    form1.findChild<QAction *>(QStringLiteral("flopenm"))->trigger();

    // The type faces one by one in their colours, the first destination
    // with its Latin name; the window is taken as it stands before 作成.
    FaceMakerDialog &maker = form1.faceMakerDialog();
    const auto fill = [&](Section section, int index, const char *preset, const QSize &size, const char *latin) {
        form1.document().showSection(section);
        form1.document().select(EntrySelection::one(index));
        form1.findChild<QAction *>(QStringLiteral("makum"))->trigger();
        auto *presets = maker.findChild<QComboBox *>(QStringLiteral("iroC"));
        const int chosen = presets->findText(QString::fromUtf8(preset));
        presets->setCurrentIndex(chosen);
        emit presets->activated(chosen);
        maker.findChild<QSpinBox *>(QStringLiteral("habaS"))->setValue(size.width());
        maker.findChild<QSpinBox *>(QStringLiteral("takasaS"))->setValue(size.height());
        maker.findChild<QLineEdit *>(QStringLiteral("eijiT"))->setText(QString::fromUtf8(latin));
    };
    const auto make = [&] { maker.findChild<QPushButton *>(QStringLiteral("sakusei"))->click(); };
    fill(Section::Types, 0, "黒地に白文字", typeFaceSize, "");
    make();
    fill(Section::Types, 1, "橙地に黒文字", typeFaceSize, "");
    make();
    fill(Section::Types, 2, "赤地に白文字", typeFaceSize, "");
    make();
    fill(Section::Destinations, 0, "黒地に白文字", destinationFaceSize, "Chuo Station");
    bool ok = save(maker, output);
    make();
    // The rest at once, in the destinations' size.
    form1.findChild<QAction *>(QStringLiteral("matomem"))->trigger();
    if (host.notices.size() == 1 && host.notices.constFirst().startsWith(QStringLiteral("幕画像を")))
        host.notices.clear();

    form1.document().select(EntrySelection::one(1));
    ok = save(form1, output) && ok;
    // As a user grows it: the list takes the room, the rest stays beside it.
    form1.resize(form1.size() + grownBy);
    ok = save(form1, output, QStringLiteral("grown")) && ok;
    form1.resize(form1.minimumSize());

    form1.findChild<QAction *>(QStringLiteral("newda"))->trigger();
    ok = save(form1.newDocumentDialog(), output) && ok;
    form1.newDocumentDialog().close();

    form1.findChild<QPushButton *>(QStringLiteral("Command3"))->click();
    ok = save(form1.settingsDialog(), output) && ok;
    form1.settingsDialog().close();

    form1.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    ok = save(form1.signPositionWindow(), output) && ok;
    form1.signPositionWindow().resize(form1.signPositionWindow().size() + grownBy);
    ok = save(form1.signPositionWindow(), output, QStringLiteral("grown")) && ok;
    form1.signPositionWindow().close();

    // 表示の確認 on the start faces, once its pictures are read.
    form1.findChild<QAction *>(QStringLiteral("kakuninm"))->trigger();
    PreviewWindow &preview = *form1.previewWindow();
    settle();
    while (preview.picturesReading() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    ok = save(preview, output) && ok;
    preview.close();

    for (const QString &notice : host.notices)
        QTextStream(stderr) << "notice: " << notice << '\n';
    sample.removeRecursively();
    return ok && host.notices.isEmpty() ? 0 : 1;
}
