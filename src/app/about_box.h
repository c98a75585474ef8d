#pragma once
#include <QDialog>

namespace pondrel {

// The About box: banner, scale picture, publisher's notice, OK.
class FrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit FrmAbout(QWidget* parent = nullptr);
};

}  // namespace pondrel
