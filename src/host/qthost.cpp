#include "host/qthost.h"

#include "host/picturepath.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>

QtHost::QtHost() : Host(QDir::toNativeSeparators(QDir::currentPath()))
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &m_clipboardWatch, [this] {
            m_clipboardCopy.reset();
            if (clipboardChanged)
                clipboardChanged();
        });
    }
}

QtHost::~QtHost()
{
    // The store reads through this host.
    pictures().waitForReads();
}

void QtHost::putOnClipboard(QMimeData *data)
{
    QGuiApplication::clipboard()->setMimeData(data);
}

const QMimeData *QtHost::clipboardData() const
{
    // What another program holds is fetched from it on every read, and a
    // large text takes a tenth of a second each time: the forms the editor
    // reads are fetched once a change and kept.
    if (!m_clipboardCopy) {
        const QMimeData *source = QGuiApplication::clipboard()->mimeData();
        if (!source)
            return nullptr;
        auto copy = std::make_unique<QMimeData>();
        for (const QString &format : source->formats()) {
            if (format.startsWith(QLatin1String("application/x-makuedit")))
                copy->setData(format, source->data(format));
        }
        if (source->hasText())
            copy->setText(source->text());
        m_clipboardCopy = std::move(copy);
    }
    return m_clipboardCopy.get();
}

QWidget *QtHost::dialogParent() const
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    // Between two boxes (a chooser closed, a question next) no window may be
    // active: the box then stands over the window of ours that takes input,
    // never over the main window while the settings dialog has disabled it.
    if (m_dialogParent && m_dialogParent->isVisible() && m_dialogParent->isEnabled())
        return m_dialogParent;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if ((type == Qt::Window || type == Qt::Dialog) && window->isVisible() && window->isEnabled())
            return window;
    }
    return m_dialogParent;
}

bool QtHost::ask(const QString &text, const QString &title, Preset preset)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, dialogParent());
    box.setDefaultButton(preset == Preset::Yes ? QMessageBox::Yes : QMessageBox::No);
    // Esc answers No, which leaves everything as it is.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void QtHost::notify(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(applicationTitle), text, QMessageBox::Ok, dialogParent());
    box.exec();
}

std::optional<QString> QtHost::chooseColour(const QString &initial, const QString &title)
{
    const QColor colour = QColorDialog::getColor(QColor::fromString(initial), dialogParent(), title);
    if (!colour.isValid())
        return std::nullopt;
    return colour.name();
}

Host::SaveAnswer QtHost::askToSave()
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("保存の確認"),
                    QStringLiteral("変更が保存されていません。保存しますか？"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, dialogParent());
    box.button(QMessageBox::Save)->setText(QStringLiteral("保存"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("保存しない"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("キャンセル"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save: return SaveAnswer::Save;
    case QMessageBox::Discard: return SaveAnswer::Discard;
    default: return SaveAnswer::Cancel;
    }
}

std::optional<int> QtHost::choose(const QString &text, const QString &title, const QStringList &answers, int preset,
                                  int escape)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, dialogParent());
    QList<QAbstractButton *> buttons;
    for (const QString &answer : answers)
        buttons.append(box.addButton(answer, QMessageBox::AcceptRole));
    const bool ownEscape = escape >= 0 && escape < buttons.size();
    QAbstractButton *cancel
        = ownEscape ? buttons.at(escape) : box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    if (preset >= 0 && preset < buttons.size())
        box.setDefaultButton(static_cast<QPushButton *>(buttons.at(preset)));
    box.setEscapeButton(cancel);
    box.exec();
    const qsizetype chosen = buttons.indexOf(box.clickedButton());
    return chosen < 0 ? std::nullopt : std::optional<int>(int(chosen));
}

bool QtHost::loadPicture(const QString &folder, const QString &storedName, QImage *picture, QString *problem)
{
    PictureStore::Picture read = PictureStore::readFile(folder, storedName, {});
    if (read.state == PictureStore::State::Picture) {
        *picture = std::move(read.image);
        return true;
    }
    if (problem && read.state == PictureStore::State::Unreadable)
        *problem = read.problem;
    return false;
}

PictureStore::Picture QtHost::readPicture(const QString &folder, const QString &storedName,
                                          const PictureStore::Scale &scale)
{
    return PictureStore::readFile(folder, storedName, scale);
}

PictureStore::Header QtHost::readPictureHeader(const QString &folder, const QString &storedName)
{
    return PictureStore::readFileHeader(folder, storedName);
}

void QtHost::quit()
{
    // quit() would first send every window a close request, which the main
    // window answers with the exit question again; exit() just ends.
    QCoreApplication::exit(0);
}

std::optional<QString> QtHost::runChooser(Chooser chooser, Mode mode, const QString &startFolder,
                                          const QString &rememberedPath)
{
    QFileDialog dialog(dialogParent());
    dialog.setObjectName(chooser == Chooser::DataFile      ? QStringLiteral("fopen")
                             : chooser == Chooser::Picture ? QStringLiteral("gopen")
                                                           : QStringLiteral("wopen"));
    dialog.setAcceptMode(mode == Mode::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // The file need not exist. Saving asks before replacing a file, as the
    // desktop's editors do, and gives a typed name without an extension the
    // data file's, so that the file manager and the display program know it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, mode != Mode::Save);
    // Qt's own dialog speaks the translation loaded at start.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(mode != Mode::Save                 ? QString()
                                : chooser == Chooser::DataFile ? QStringLiteral("madt")
                                : chooser == Chooser::Film     ? QStringLiteral("png")
                                                               : QString());
    if (chooser != Chooser::Picture) {
        dialog.setNameFilter(filter(chooser));
    } else {
        // The pictures the reader reads first, every file second.
        QStringList patterns;
        for (const QByteArray &format : QImageReader::supportedImageFormats())
            patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
        dialog.setNameFilters(
            {QStringLiteral("画像ファイル (%1)").arg(patterns.join(u' ')), QStringLiteral("すべてのファイル (*)")});
    }
    dialog.setDirectory(startFolder.isEmpty() ? currentFolder() : startFolder);
    if (!rememberedPath.isEmpty())
        dialog.selectFile(rememberedPath);

    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const QString chosen = dialog.selectedFiles().constFirst();
        if (QFileInfo(chosen).absoluteDir().exists() && !QFileInfo(chosen).isDir())
            return chosen;
        QMessageBox::warning(&dialog, QString::fromLatin1(applicationTitle),
                             QStringLiteral("フォルダ「%1」が見つかりません。")
                                 .arg(QDir::toNativeSeparators(QFileInfo(chosen).absolutePath())));
    }
}
