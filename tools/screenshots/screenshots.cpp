// Opens a sample sign data file in the editor's own windows, as a user would
// through 開く, and saves a picture of each of the four windows:
//
//     makuedit_screenshots OUTPUT_FOLDER
//
// The sample faces and the background are drawn here, so the pictures can be
// made again on any machine whenever a window changes.

#include "app/appsetup.h"
#include "controls/controls.h"
#include "host/qthost.h"
#include "settings/settingsdialog.h"
#include "settings/signpositionwindow.h"
#include "signdata/madtfile.h"
#include "signdata/signtable.h"
#include "windows/mainwindow.h"
#include "windows/newdocumentdialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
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

protected:
    std::optional<QString> runChooser(Chooser, Mode, const QString &, const QString &) override { return chosenFile; }
};

// The faces of one roll share one size, as on a real sign.
const QSize typeFaceSize(96, 40);
const QSize destinationFaceSize(240, 40);
const QSize backgroundSize(447, 145);

QImage face(const QSize &size, const QColor &background, const QColor &ink, const QString &text,
            const QString &small = QString())
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(ink);
    QFont font = Controls::japaneseFont(1);
    font.setPixelSize(small.isEmpty() ? 28 : 24);
    font.setBold(true);
    painter.setFont(font);
    QRect main = image.rect();
    if (!small.isEmpty()) {
        main.setBottom(29);
        QFont smallFont = font;
        smallFont.setPixelSize(9);
        smallFont.setBold(false);
        painter.drawText(main, Qt::AlignCenter, text);
        painter.setFont(smallFont);
        painter.drawText(QRect(0, 29, size.width(), 11), Qt::AlignCenter, small);
    } else {
        painter.drawText(main, Qt::AlignCenter, text);
    }
    return image;
}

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
    const struct
    {
        const char *file;
        QColor background;
        QColor ink;
        const char *text;
    } types[] = {
        {"futsuu.bmp", QColor(0x111111), Qt::white, "普通"},
        {"kaisoku.bmp", QColor(0xe8821e), Qt::white, "快速"},
        {"kyuukou.bmp", QColor(0xc8282d), Qt::white, "急行"},
    };
    const struct
    {
        const char *file;
        const char *text;
        const char *small;
    } destinations[] = {
        {"chuou.bmp", "中央駅", "Chuo Station"},
        {"minato.bmp", "みなと町", "Minatomachi"},
        {"kitayama.bmp", "北山", "Kitayama"},
        {"kaisou.bmp", "回送", "Not in service"},
    };
    for (const auto &type : types) {
        if (!face(typeFaceSize, type.background, type.ink, QString::fromUtf8(type.text)).save(folder + '/' + type.file))
            return false;
    }
    for (const auto &destination : destinations) {
        if (!face(destinationFaceSize, QColor(0x111111), Qt::white, QString::fromUtf8(destination.text),
                  QString::fromLatin1(destination.small))
                 .save(folder + '/' + destination.file))
            return false;
    }
    if (!background().save(folder + "/haikei.png"))
        return false;

    // Split layout shown as a roll sign: three types, four destinations.
    SignTable table;
    table.clearHeader();
    table.clearRows();
    for (const char *item : {"ma2", "1", "0", "\\haikei.png", "1", "2", "3", "22", "50", "133", "50", "0"})
        table.appendHeader(QString::fromUtf8(item));
    const Face rows[] = {
        {"\\futsuu.bmp", "01普通", "n"},    {"\\kaisoku.bmp", "02快速", "n"},  {"\\kyuukou.bmp", "03急行", "n"},
        {"\\shiro.BMP", "99設定不可", "n"}, {"\\chuou.bmp", "01中央駅", "up"}, {"\\minato.bmp", "02みなと町", "down"},
        {"\\kitayama.bmp", "03北山", "f"},  {"\\kaisou.bmp", "04回送", "out"}, {"\\shiro.BMP", "99設定不可", "n"},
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

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

bool save(QWidget &window, const QString &folder)
{
    settle();
    const QString path = folder + '/' + window.objectName() + ".png";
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
    form1.findChild<QListWidget *>(QStringLiteral("List1"))->setCurrentRow(1);
    bool ok = save(form1, output);

    form1.findChild<QAction *>(QStringLiteral("newda"))->trigger();
    ok = save(form1.newDocumentDialog(), output) && ok;
    form1.newDocumentDialog().close();

    form1.findChild<QPushButton *>(QStringLiteral("Command3"))->click();
    ok = save(form1.settingsDialog(), output) && ok;
    form1.settingsDialog().close();

    form1.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    ok = save(form1.signPositionWindow(), output) && ok;
    form1.signPositionWindow().close();

    for (const QString &notice : host.notices)
        QTextStream(stderr) << "notice: " << notice << '\n';
    sample.removeRecursively();
    return ok && host.notices.isEmpty() ? 0 : 1;
}
