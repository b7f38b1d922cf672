#pragma once

#include "faces/facestyle.h"

#include <QColor>
#include <QDialog>
#include <QImage>

class FaceCommands;
class Host;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// 幕画像の作成: the selected entry's face drawn from its name, with a live
// preview, written into the data folder on 作成. The look chosen here is
// kept for the next face and for making all missing faces at once.
class FaceMakerDialog : public QDialog
{
    Q_OBJECT

public:
    FaceMakerDialog(FaceCommands &commands, Host &host, QWidget *parent);

    // Fills the window for the selected entry and shows it over the main
    // window, which takes no input meanwhile.
    void openForSelectedEntry();

    FaceText faceText() const;
    FaceStyle faceStyle() const;
    // The preview as shown: the face drawn at a size that fits the window.
    QImage previewPicture() const { return m_preview; }

    // The preset colour pairs of roll signs: a caption, text and background.
    struct ColourPreset
    {
        const char *caption;
        QColor foreground;
        QColor background;
    };
    static const QList<ColourPreset> &colourPresets();

protected:
    void done(int result) override;

private:
    void showStyle(const FaceStyle &style);
    void showColours();
    void chooseColour(QColor *colour, const QString &title);
    void updatePreview();
    // With ローマ字を付ける ticked, 二行目 shows the reading of the text,
    // unless the user has written a line of their own there.
    void suggestLatin();
    void make();

    FaceCommands &m_commands;
    Host &m_host;
    QColor m_foreground;
    QColor m_background;
    QImage m_preview;
    QString m_suggestedLatin; // what 二行目 was last filled with

    QLabel *m_entryLabel = nullptr;
    QLineEdit *m_textEdit = nullptr;
    QLineEdit *m_subTextEdit = nullptr;
    QCheckBox *m_latinCheck = nullptr;
    QComboBox *m_fontCombo = nullptr;
    QCheckBox *m_boldCheck = nullptr;
    QComboBox *m_presetCombo = nullptr;
    QPushButton *m_foregroundButton = nullptr;
    QPushButton *m_backgroundButton = nullptr;
    QSpinBox *m_widthSpin = nullptr;
    QSpinBox *m_heightSpin = nullptr;
    QLabel *m_previewLabel = nullptr;
    QPushButton *m_makeButton = nullptr;
    QPushButton *m_backButton = nullptr;
};
