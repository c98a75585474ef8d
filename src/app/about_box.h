#pragma once
#include <QDialog>

namespace pondrel {

// The About box: banner, scale picture, publisher's notice, OK.
class FrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit FrmAbout(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // Centred on the screen, frame and all, every time it shows.
    void Centre();
    QMargins centredWith_;  // the frame the last centring knew
};

}  // namespace pondrel
