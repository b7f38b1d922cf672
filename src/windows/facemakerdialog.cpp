/*
 * Lets the user draw a face picture for the selected entries: up to two lines of text, an optional
 * romanised second line, font, bold, colours and size, with a live preview. openForSelectedEntry
 * fills the controls from FaceCommands and shows the dialog without waiting for it. Each edit
 * leads to updatePreview, colours by way of showColours, which also keeps the preset choice in
 * step; suggestLatin keeps the second line following the first while it still holds a suggestion.
 * make hands text and style to the commands and closes only when they succeed, and done stores the
 * style however the dialog closes.
 */
#include "windows/facemakerdialog.h"

#include "editor/facecommands.h"
#include "faces/facefonts.h"
#include "faces/facerenderer.h"
#include "faces/latinreading.h"
#include "host/host.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The preview is drawn no larger than this, whatever the face's size: a
// face of 4096 pixels would take the screen, and a keystroke that long.
const QSize previewBox(480, 200);

// A 16×16 icon filled with the colour and framed in grey, so that a white or black swatch still
// shows its edge on the button.
QIcon swatch(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

// Both sides share FaceStyle's range, and acceleration speeds up an arrow that is held down.
QSpinBox *sideSpin(QWidget *parent, const char *name)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(FaceStyle::MinSide, FaceStyle::MaxSide);
    spin->setSuffix(QStringLiteral(" px"));
    spin->setAccelerated(true);
    return spin;
}

} // namespace

// Built once on the first call. The order is the combo's row order, and the row after the last
// preset is ほかの色, at index presets.size(), which showColours relies on.
const QList<FaceMakerDialog::ColourPreset> &FaceMakerDialog::colourPresets()
{
    static const QList<ColourPreset> presets = {
        {"黒地に白文字", QColor(255, 255, 255), QColor(0, 0, 0)},
        {"白地に黒文字", QColor(0, 0, 0), QColor(255, 255, 255)},
        {"紺地に白文字", QColor(255, 255, 255), QColor(0x1b, 0x2a, 0x6b)},
        {"青地に白文字", QColor(255, 255, 255), QColor(0x00, 0x68, 0xb7)},
        {"緑地に白文字", QColor(255, 255, 255), QColor(0x00, 0x84, 0x5a)},
        {"赤地に白文字", QColor(255, 255, 255), QColor(0xc8, 0x10, 0x2e)},
        {"橙地に黒文字", QColor(0, 0, 0), QColor(0xf0, 0x83, 0x00)},
        {"黒地に橙文字", QColor(0xff, 0x99, 0x00), QColor(0, 0, 0)},
    };
    return presets;
}

FaceMakerDialog::FaceMakerDialog(FaceCommands &commands, Host &host, QWidget *parent)
    : QDialog(parent),
      m_commands(commands),
      m_host(host)
{
    setObjectName(QStringLiteral("makugazou"));
    setWindowTitle(QStringLiteral("幕画像の作成"));
    // Only the parent window is blocked; show() in openForSelectedEntry returns at once instead of
    // waiting for the dialog.
    setWindowModality(Qt::WindowModal);

    m_entryLabel = new QLabel(this);
    m_entryLabel->setObjectName(QStringLiteral("makuL"));
    m_textEdit = new QLineEdit(this);
    m_textEdit->setObjectName(QStringLiteral("mojiT"));
    m_subTextEdit = new QLineEdit(this);
    m_subTextEdit->setObjectName(QStringLiteral("eijiT"));
    m_subTextEdit->setPlaceholderText(QStringLiteral("なし（ローマ字の名前など）"));
    m_latinCheck = new QCheckBox(QStringLiteral("ローマ字を付ける(&L)"), this);
    m_latinCheck->setObjectName(QStringLiteral("romajiC"));

    m_fontCombo = new QComboBox(this);
    m_fontCombo->setObjectName(QStringLiteral("shotaiC"));
    m_fontCombo->addItems(FaceFonts::japaneseFamilies());
    m_boldCheck = new QCheckBox(QStringLiteral("太字(&B)"), this);
    m_boldCheck->setObjectName(QStringLiteral("futoC"));

    m_presetCombo = new QComboBox(this);
    m_presetCombo->setObjectName(QStringLiteral("iroC"));
    for (const ColourPreset &preset : colourPresets())
        m_presetCombo->addItem(QString::fromUtf8(preset.caption));
    m_presetCombo->addItem(QStringLiteral("ほかの色"));
    m_foregroundButton = new QPushButton(QStringLiteral("文字の色(&O)…"), this);
    m_foregroundButton->setObjectName(QStringLiteral("mojiiroB"));
    m_backgroundButton = new QPushButton(QStringLiteral("背景の色(&G)…"), this);
    m_backgroundButton->setObjectName(QStringLiteral("haikeiB"));

    m_widthSpin = sideSpin(this, "habaS");
    m_heightSpin = sideSpin(this, "takasaS");

    m_previewLabel = new QLabel(this);
    m_previewLabel->setObjectName(QStringLiteral("mihon"));
    m_previewLabel->setAlignment(Qt::AlignCenter);
    m_previewLabel->setMinimumSize(previewBox + QSize(8, 8));
    m_previewLabel->setFrameShape(QFrame::StyledPanel);
    m_previewLabel->setAccessibleName(QStringLiteral("見本"));

    m_makeButton = new QPushButton(QStringLiteral("作成(&M)"), this);
    m_makeButton->setObjectName(QStringLiteral("sakusei"));
    // As the default button, 作成 is pressed by Enter in any of the fields.
    m_makeButton->setDefault(true);
    m_backButton = new QPushButton(QStringLiteral("もどる(&R)"), this);
    m_backButton->setObjectName(QStringLiteral("modoru"));

    // Each caption's key (Alt+T …) goes to the first control of its row.
    auto *form = new QFormLayout;
    // When a row layout is given, the label's key goes to its first control while the whole row
    // stands to the right of the label.
    const auto addRow = [this, form](const QString &caption, QWidget *first, QLayout *row = nullptr) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(first);
        if (row)
            form->addRow(label, row);
        else
            form->addRow(label, first);
    };
    // The entry row is captioned with no key, since its label takes no input.
    form->addRow(QStringLiteral("幕:"), m_entryLabel);
    addRow(QStringLiteral("文字(&T):"), m_textEdit);
    auto *subTextRow = new QHBoxLayout;
    subTextRow->addWidget(m_subTextEdit, 1);
    subTextRow->addWidget(m_latinCheck);
    addRow(QStringLiteral("二行目(&E):"), m_subTextEdit, subTextRow);
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(m_fontCombo, 1);
    fontRow->addWidget(m_boldCheck);
    addRow(QStringLiteral("書体(&F):"), m_fontCombo, fontRow);
    auto *colourRow = new QHBoxLayout;
    colourRow->addWidget(m_presetCombo, 1);
    colourRow->addWidget(m_foregroundButton);
    colourRow->addWidget(m_backgroundButton);
    addRow(QStringLiteral("色(&C):"), m_presetCombo, colourRow);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_widthSpin);
    sizeRow->addWidget(new QLabel(QStringLiteral("×"), this));
    sizeRow->addWidget(m_heightSpin);
    sizeRow->addStretch(1);
    addRow(QStringLiteral("大きさ(&S):"), m_widthSpin, sizeRow);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_makeButton);
    buttons->addWidget(m_backButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_previewLabel);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized; the preview label's minimum of
    // previewBox plus 8 keeps it from growing as previews change.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_textEdit, &QLineEdit::textChanged, this, &FaceMakerDialog::updatePreview);
    connect(m_subTextEdit, &QLineEdit::textChanged, this, &FaceMakerDialog::updatePreview);
    // Connected after the preview: a new suggestion written into the second line triggers that
    // field's own textChanged, and the preview is drawn again with it.
    connect(m_textEdit, &QLineEdit::textChanged, this, &FaceMakerDialog::suggestLatin);
    connect(m_latinCheck, &QCheckBox::toggled, this, [this](bool checked) {
        // The setting is stored in the commands at once, not on make.
        m_commands.setLatin(checked);
        suggestLatin();
    });
    connect(m_fontCombo, &QComboBox::currentTextChanged, this, &FaceMakerDialog::updatePreview);
    connect(m_boldCheck, &QCheckBox::toggled, this, &FaceMakerDialog::updatePreview);
    connect(m_widthSpin, &QSpinBox::valueChanged, this, &FaceMakerDialog::updatePreview);
    connect(m_heightSpin, &QSpinBox::valueChanged, this, &FaceMakerDialog::updatePreview);
    // activated comes only from the user, not from setCurrentIndex in showColours, so choosing
    // here cannot loop. The ほかの色 row changes nothing; its colours come from the two buttons.
    connect(m_presetCombo, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= colourPresets().size())
            return;
        m_foreground = colourPresets().at(index).foreground;
        m_background = colourPresets().at(index).background;
        showColours();
    });
    connect(m_foregroundButton, &QPushButton::clicked, this,
            [this] { chooseColour(&m_foreground, QStringLiteral("文字の色")); });
    connect(m_backgroundButton, &QPushButton::clicked, this,
            [this] { chooseColour(&m_background, QStringLiteral("背景の色")); });
    connect(m_makeButton, &QPushButton::clicked, this, &FaceMakerDialog::make);
    connect(m_backButton, &QPushButton::clicked, this, &QDialog::reject);
}

void FaceMakerDialog::openForSelectedEntry()
{
    const FaceText text = m_commands.defaultText();
    FaceStyle style = m_commands.style();
    // The size is always the commands' default size, whatever size the remembered style holds.
    style.size = m_commands.defaultSize();
    // A long name is shortened here, so that the window stays on the screen;
    // the text field scrolls.
    const QString name = m_commands.selectedName();
    // Elided in the middle to 360 pixels, three quarters of the preview's 480.
    const QString shown = m_entryLabel->fontMetrics().elidedText(name, Qt::ElideMiddle, previewBox.width() * 3 / 4);
    // With several faces each is drawn from its own name: the text shown is
    // the first one's, as the preview.
    const int count = m_commands.selectedCount();
    // With three entries selected the label reads "name ほか2個".
    m_entryLabel->setText(count > 1 ? QStringLiteral("%1 ほか%2個").arg(shown).arg(count - 1) : shown);
    m_entryLabel->setToolTip(name);
    m_textEdit->setText(text.line);
    m_subTextEdit->setText(text.subLine);
    // With the last suggestion forgotten, a second line from defaultText is kept as the user's,
    // and only an empty one is filled in.
    m_suggestedLatin.clear();
    {
        // Blocked so that setting the check does not write the same setting back through setLatin;
        // the suggestion follows by the explicit call below.
        const QSignalBlocker blockLatin(m_latinCheck);
        m_latinCheck->setChecked(m_commands.latin());
    }
    suggestLatin();
    // With several entries each face takes its own name, so the text cannot be edited here and
    // focus goes to 作成.
    m_textEdit->setEnabled(count <= 1);
    m_subTextEdit->setEnabled(count <= 1);
    showStyle(style);
    m_textEdit->selectAll();
    if (count > 1)
        m_makeButton->setFocus(Qt::OtherFocusReason);
    else
        m_textEdit->setFocus(Qt::OtherFocusReason);
    // raise and activateWindow bring the dialog to the front when it is already open.
    show();
    raise();
    activateWindow();
}

FaceText FaceMakerDialog::faceText() const
{
    return {m_textEdit->text(), m_subTextEdit->text()};
}

FaceStyle FaceMakerDialog::faceStyle() const
{
    FaceStyle style;
    style.family = m_fontCombo->currentText();
    style.bold = m_boldCheck->isChecked();
    style.foreground = m_foreground;
    style.background = m_background;
    style.size = QSize(m_widthSpin->value(), m_heightSpin->value());
    return style;
}

void FaceMakerDialog::showStyle(const FaceStyle &style)
{
    // The four blockers keep each control's change from drawing a preview; showColours at the end
    // draws one with all of them set.
    const QSignalBlocker blockFont(m_fontCombo);
    const QSignalBlocker blockBold(m_boldCheck);
    const QSignalBlocker blockWidth(m_widthSpin);
    const QSignalBlocker blockHeight(m_heightSpin);
    int font = m_fontCombo->findText(style.family);
    if (font < 0)
        font = m_fontCombo->findText(FaceFonts::defaultFamily());
    m_fontCombo->setCurrentIndex(font);
    m_boldCheck->setChecked(style.bold);
    m_widthSpin->setValue(style.size.width());
    m_heightSpin->setValue(style.size.height());
    m_foreground = style.foreground;
    m_background = style.background;
    showColours();
}

void FaceMakerDialog::showColours()
{
    m_foregroundButton->setIcon(swatch(m_foreground));
    m_backgroundButton->setIcon(swatch(m_background));
    const QList<ColourPreset> &presets = colourPresets();
    // Looks for the preset whose two colours both match; with none, index ends at presets.size(),
    // the ほかの色 row.
    qsizetype index = 0;
    while (index < presets.size()
           && (presets.at(index).foreground != m_foreground || presets.at(index).background != m_background))
        ++index;
    m_presetCombo->setCurrentIndex(int(index)); // past the presets: ほかの色
    updatePreview();
}

void FaceMakerDialog::chooseColour(QColor *colour, const QString &title)
{
    // The current colour goes in as its "#rrggbb" name; nothing comes back when the user cancels,
    // and the colour is left as it was.
    const std::optional<QString> chosen = m_host.chooseColour(colour->name(), title);
    if (!chosen)
        return;
    const QColor picked = QColor::fromString(*chosen);
    // A chosen string QColor cannot read also leaves the colour unchanged.
    if (!picked.isValid())
        return;
    *colour = picked;
    showColours();
}

void FaceMakerDialog::updatePreview()
{
    FaceStyle style = faceStyle();
    // Fits the face into 480×200 keeping its shape: a 1920×240 face is drawn 480×60, while a
    // 200×50 face, which would scale up to 480×120, is drawn at 200×50.
    QSize shown = style.size.scaled(previewBox, Qt::KeepAspectRatio);
    if (shown.width() > style.size.width())
        shown = style.size; // drawn larger than it is, it would look better than it will
    // A very long, thin face can shrink below FaceStyle::MinSide on one side; that side is raised
    // back to the minimum.
    style.size = shown.expandedTo(QSize(FaceStyle::MinSide, FaceStyle::MinSide));
    m_preview = FaceRenderer::render(faceText(), style);
    m_previewLabel->setPixmap(QPixmap::fromImage(m_preview));
}

void FaceMakerDialog::suggestLatin()
{
    // Unchecked, the suggestion is empty, which clears a second line that still shows the previous
    // suggestion.
    const QString suggestion = m_latinCheck->isChecked() ? LatinReading::of(m_textEdit->text()) : QString();
    // A line the user wrote is theirs; only an empty line or the last
    // suggestion gives way.
    const QString shown = m_subTextEdit->text();
    if (shown.isEmpty() || shown == m_suggestedLatin)
        m_subTextEdit->setText(suggestion);
    // Stored even when the user's own line was kept, so if that line later equals the latest
    // suggestion or is emptied, it gives way again.
    m_suggestedLatin = suggestion;
}

void FaceMakerDialog::make()
{
    // When makeFace refuses, the dialog stays open with everything as typed.
    if (m_commands.makeFace(faceText(), faceStyle()))
        accept();
}

// accept, reject from もどる or Esc, and closing the window all reach done, so the style is
// remembered on each of them.
void FaceMakerDialog::done(int result)
{
    // The look is kept whether or not a face was made.
    m_commands.rememberStyle(faceStyle());
    QDialog::done(result);
}
