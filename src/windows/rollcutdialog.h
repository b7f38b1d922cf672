#pragma once

#include "faces/rollcut.h"

#include <QDialog>
#include <QImage>
#include <QPixmap>

class FaceCommands;
class Host;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;

// 幕の切り出し: a roll picture chosen, shown scaled with its cut lines, the
// cuts set by hand or found in the picture, and the faces cut into the data
// folder on 切り出す (FaceCommands::cutRoll).
class RollCutDialog : public QDialog
{
    Q_OBJECT

public:
    RollCutDialog(FaceCommands &commands, Host &host, QWidget *parent);

    // Shows the window and asks for a picture when it has none yet.
    void open() override;
    // Closed, the window lets the picture go (a film of full-HD faces is
    // most of a gigabyte) and keeps only its place, to read it again when
    // it opens.
    void done(int result) override;
    // Reads the picture and proposes the cuts found in it; false, the user
    // told why, when it does not read (the picture shown stays).
    bool loadPicture(const QString &path);

    RollCut::Cuts cuts() const;
    // The picture as shown, with the cut lines drawn over it.
    QImage shownPicture() const { return m_shown.toImage(); }

private:
    void choosePicture();
    // Sets the fields to these cuts without one setting the other.
    void showCuts(const RollCut::Cuts &cuts);
    void findCuts(bool quiet);
    void heightChanged();
    void countChanged();
    void showChosenCount();
    void updatePreview();
    void cut();

    FaceCommands &m_commands;
    Host &m_host;
    QString m_path;
    QImage m_picture;
    QImage m_scaled; // the picture at the size shown
    QPixmap m_shown;
    bool m_showing = false;

    QPushButton *m_pictureButton = nullptr;
    QLabel *m_pictureLabel = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_preview = nullptr;
    QSpinBox *m_heightSpin = nullptr;
    QSpinBox *m_countSpin = nullptr;
    QSpinBox *m_gapSpin = nullptr;
    QSpinBox *m_topSpin = nullptr;
    QPushButton *m_findButton = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_cutButton = nullptr;
    QPushButton *m_backButton = nullptr;
};
