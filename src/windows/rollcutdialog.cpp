/*
 * Lets the user pick a tall roll picture and shows it scaled to at most 280 pixels wide, with red
 * lines at the top and bottom of each face. Four spin boxes (face height, count, gap, top margin)
 * are turned into RollCut::Cuts, which FaceCommands::cutRoll cuts on 切り出す. Loading a picture sets
 * the spin ranges to its height and proposes what RollCut::findCuts finds. Editing the height, gap
 * or top recomputes the count, and editing the count recomputes the height; m_showing keeps these
 * updates from feeding back into each other. Closing drops the images but keeps m_path, so open
 * reads the same file again.
 */
#include "windows/rollcutdialog.h"

#include "editor/facecommands.h"
#include "host/host.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The picture is shown at this width at most, scrolled through when long,
// and never taller than a pixmap may be.
constexpr int shownWidth = 280;
// A very tall picture is held to this height: for a 1920×120000 film the width limit (280/1920 ≈
// 0.146) is still the smaller scale, but for a 280×120000 one the height limit gives 0.25.
constexpr int shownHeightLimit = 30000;

// The range starts as the single value least, so the box holds least until loadPicture widens it
// to the picture's height; acceleration speeds stepping through ranges of thousands of rows.
QSpinBox *rowsSpin(QWidget *parent, const char *name, int least)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(least, least);
    spin->setAccelerated(true);
    return spin;
}

} // namespace

RollCutDialog::RollCutDialog(FaceCommands &commands, Host &host, QWidget *parent)
    : QDialog(parent),
      m_commands(commands),
      m_host(host)
{
    setObjectName(QStringLiteral("kiridashi"));
    setWindowTitle(QStringLiteral("幕の切り出し"));
    setWindowModality(Qt::WindowModal);

    m_pictureButton = new QPushButton(QStringLiteral("画像(&P)…"), this);
    m_pictureButton->setObjectName(QStringLiteral("kiridashiGazou"));
    m_pictureLabel = new QLabel(QStringLiteral("画像を選んでください"), this);
    m_pictureLabel->setObjectName(QStringLiteral("kiridashiL"));
    // No parent here: the scroll area takes the label over in setWidget below.
    m_preview = new QLabel;
    m_preview->setObjectName(QStringLiteral("kiridashiMihon"));
    m_preview->setAccessibleName(QStringLiteral("見本"));
    m_preview->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_preview);
    m_scroll->setWidgetResizable(true);
    // The width leaves 40 pixels beside a picture at full shown width, where the frame and
    // vertical scroll bar go.
    m_scroll->setFixedSize(shownWidth + 40, 420);

    // Before a picture is loaded, each spin holds only its least value (1 or 0).
    m_heightSpin = rowsSpin(this, "takasaS", 1);
    m_heightSpin->setSuffix(QStringLiteral(" px"));
    m_countSpin = rowsSpin(this, "kazuS", 1);
    m_gapSpin = rowsSpin(this, "aidaS", 0);
    m_gapSpin->setSuffix(QStringLiteral(" px"));
    m_topSpin = rowsSpin(this, "yohakuS", 0);
    m_topSpin->setSuffix(QStringLiteral(" px"));
    m_findButton = new QPushButton(QStringLiteral("自動で区切る(&A)"), this);
    m_findButton->setObjectName(QStringLiteral("jidoB"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("kiridashiJotai"));
    m_status->setWordWrap(true);

    m_cutButton = new QPushButton(QStringLiteral("切り出す(&C)"), this);
    m_cutButton->setObjectName(QStringLiteral("kiridasu"));
    m_backButton = new QPushButton(QStringLiteral("もどる(&R)"), this);
    m_backButton->setObjectName(QStringLiteral("modoru"));

    auto *form = new QFormLayout;
    const auto addRow = [this, form](const QString &caption, QWidget *field) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    addRow(QStringLiteral("幕の高さ(&H):"), m_heightSpin);
    addRow(QStringLiteral("幕の数(&N):"), m_countSpin);
    addRow(QStringLiteral("間の高さ(&G):"), m_gapSpin);
    addRow(QStringLiteral("上の余白(&T):"), m_topSpin);
    form->addRow(m_findButton);
    form->addRow(m_status);

    auto *pictureRow = new QHBoxLayout;
    pictureRow->addWidget(m_pictureButton);
    pictureRow->addWidget(m_pictureLabel, 1);
    auto *middle = new QHBoxLayout;
    middle->addWidget(m_scroll);
    middle->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cutButton);
    buttons->addWidget(m_backButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(pictureRow);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    connect(m_pictureButton, &QPushButton::clicked, this, &RollCutDialog::choosePicture);
    // Height, gap and top all recompute the count from the cuts; only the count spin goes the
    // other way and sets the height.
    connect(m_heightSpin, &QSpinBox::valueChanged, this, &RollCutDialog::heightChanged);
    connect(m_gapSpin, &QSpinBox::valueChanged, this, &RollCutDialog::heightChanged);
    connect(m_topSpin, &QSpinBox::valueChanged, this, &RollCutDialog::heightChanged);
    connect(m_countSpin, &QSpinBox::valueChanged, this, &RollCutDialog::countChanged);
    connect(m_findButton, &QPushButton::clicked, this, [this] { findCuts(false); });
    connect(m_cutButton, &QPushButton::clicked, this, &RollCutDialog::cut);
    connect(m_backButton, &QPushButton::clicked, this, &QDialog::reject);
    // With no picture yet, this disables both buttons and leaves the preview empty.
    updatePreview();
}

void RollCutDialog::open()
{
    // The window shows first, so the chooser opens over it. After done the picture is null, so the
    // kept path is read again if the file still exists, and the chooser is asked only when that
    // fails.
    QDialog::open();
    if (m_picture.isNull() && !(QFileInfo::exists(m_path) && loadPicture(m_path)))
        choosePicture();
}

void RollCutDialog::done(int result)
{
    QDialog::done(result);
    m_picture = QImage();
    m_scaled = QImage();
    m_shown = QPixmap();
}

void RollCutDialog::choosePicture()
{
    // A cancelled chooser gives no value and leaves the current picture as it is.
    const std::optional<QString> chosen = m_host.showOpen(Host::Chooser::Picture, QString());
    if (chosen)
        loadPicture(*chosen);
}

bool RollCutDialog::loadPicture(const QString &path)
{
    QString error;
    QImage picture = RollCut::read(path, &error);
    // On failure m_path, m_picture and the spin ranges stay as they were; the reason from
    // RollCut::read goes to the host.
    if (picture.isNull()) {
        m_host.notify(error);
        return false;
    }
    m_path = path;
    m_picture = std::move(picture);
    const QSize size = m_picture.size();
    // Example: a 1920×120000 film gives min(1, 0.146, 0.25) = 0.146 and shows at 280×17500; a
    // 200×100 picture keeps scale 1.
    const double scale = std::min({1.0, double(shownWidth) / size.width(), double(shownHeightLimit) / size.height()});
    // The clamp keeps a sliver picture from reaching zero size: 10000×1 would scale to 280×0 and
    // shows as 280×1.
    const QSize shown(std::max(1, int(size.width() * scale)), std::max(1, int(size.height() * scale)));
    // A film of thousands of rows is scaled by sampling: smoothing every
    // pixel of it takes long, and the lines drawn over it show the cuts.
    m_scaled = m_picture.scaled(shown, Qt::IgnoreAspectRatio,
                                qint64(size.width()) * size.height() > 16'000'000 ? Qt::FastTransformation
                                                                                  : Qt::SmoothTransformation);
    m_pictureLabel->setText(
        QStringLiteral("%1（%2×%3）").arg(QFileInfo(path).fileName()).arg(size.width()).arg(size.height()));
    m_pictureLabel->setToolTip(path);
    {
        // The new ranges may clamp the current values; blocking keeps those changes from calling
        // heightChanged or countChanged before findCuts sets all four fields.
        const QSignalBlocker blockHeight(m_heightSpin);
        const QSignalBlocker blockCount(m_countSpin);
        const QSignalBlocker blockGap(m_gapSpin);
        const QSignalBlocker blockTop(m_topSpin);
        m_heightSpin->setRange(1, size.height());
        m_countSpin->setRange(1, size.height());
        m_gapSpin->setRange(0, size.height() - 1);
        m_topSpin->setRange(0, size.height() - 1);
    }
    // What the picture shows is proposed; without it, the picture is one face.
    findCuts(true);
    return true;
}

RollCut::Cuts RollCutDialog::cuts() const
{
    // No picture means empty cuts, which disable 切り出す in updatePreview.
    if (m_picture.isNull())
        return {};
    // The count spin is not read here: the count comes out of fixedCuts from the height, gap and
    // top, so that spin only mirrors it or feeds heightForCount.
    return RollCut::fixedCuts(m_picture.height(), m_heightSpin->value(), m_gapSpin->value(), m_topSpin->value());
}

void RollCutDialog::showCuts(const RollCut::Cuts &cuts)
{
    // While m_showing is set, heightChanged and countChanged return at once, so the four
    // assignments neither recompute each other nor redraw; the preview is drawn once at the end.
    m_showing = true;
    m_heightSpin->setValue(cuts.height);
    m_gapSpin->setValue(cuts.gap);
    m_topSpin->setValue(cuts.top);
    m_countSpin->setValue(std::max(1, cuts.count));
    m_showing = false;
    updatePreview();
}

void RollCutDialog::findCuts(bool quiet)
{
    if (m_picture.isNull())
        return;
    const RollCut::Cuts found = RollCut::findCuts(m_picture);
    if (found.isEmpty()) {
        m_status->setText(QStringLiteral("規則正しく並んだ区切りの線が見つかりません。幕の高さか数を決めてください"));
        // On loading, the fields are set without a message box. A click on 自動で区切る keeps the user's
        // fields and shows the message instead.
        if (quiet)
            showCuts({m_picture.height(), 0, 0, 1});
        else
            m_host.notify(m_status->text());
        return;
    }
    m_status->setText(QStringLiteral("区切りの線から %1 幕に分けました").arg(found.count));
    showCuts(found);
}

void RollCutDialog::heightChanged()
{
    // Returns when the change came from showCuts or countChanged, so a height set from a count
    // edit does not recompute the count again.
    if (m_showing)
        return;
    m_showing = true;
    m_countSpin->setValue(std::max(1, cuts().count));
    m_showing = false;
    showChosenCount();
    updatePreview();
}

void RollCutDialog::showChosenCount()
{
    // What the lines found proposed no longer stands once the user sets
    // the cuts.
    m_status->setText(QStringLiteral("%1 幕に分けます").arg(cuts().count));
}

void RollCutDialog::countChanged()
{
    // Without a picture there is no height to divide among the faces.
    if (m_showing || m_picture.isNull())
        return;
    const int height
        = RollCut::heightForCount(m_picture.height(), m_countSpin->value(), m_gapSpin->value(), m_topSpin->value());
    m_showing = true;
    // A count that does not fit (height 0 or less) leaves the height as it was, and
    // showChosenCount then reports the count the cuts really give, which may differ from the spin.
    if (height > 0)
        m_heightSpin->setValue(height);
    m_showing = false;
    showChosenCount();
    updatePreview();
}

void RollCutDialog::updatePreview()
{
    // Runs after every change: the cut button follows whether the cuts are empty, and the find
    // button follows whether a picture is loaded.
    const RollCut::Cuts shownCuts = cuts();
    m_cutButton->setEnabled(!shownCuts.isEmpty());
    m_findButton->setEnabled(!m_picture.isNull());
    if (m_scaled.isNull()) {
        m_preview->setPixmap({});
        return;
    }
    // A fresh pixmap each time, so lines from earlier cuts do not stay.
    m_shown = QPixmap::fromImage(m_scaled);
    QPainter painter(&m_shown);
    // Maps picture rows to shown rows. For the 1920×120000 film it is 17500/120000 ≈ 0.146, so a
    // face on rows 0–119 draws its lines at shown rows 0 and int(17.5) − 1 = 16.
    const double scale = double(m_scaled.height()) / m_picture.height();
    painter.setPen(QPen(QColor(255, 0, 0), 1));
    for (const QRect &face : RollCut::places(shownCuts, m_picture.width())) {
        const int top = int(face.top() * scale);
        // The bottom line sits on the last shown row of the face, found from the row past its end;
        // max keeps it at or below the top when a face shrinks under one shown row.
        const int bottom = std::max(top, int((face.bottom() + 1) * scale) - 1);
        painter.drawLine(0, top, m_shown.width(), top);
        painter.drawLine(0, bottom, m_shown.width(), bottom);
    }
    painter.end();
    m_preview->setPixmap(m_shown);
}

void RollCutDialog::cut()
{
    // On false the dialog stays open with its fields, so the cuts can be changed and tried again.
    if (m_commands.cutRoll(m_picture, m_path, cuts()))
        accept();
}
