#pragma once
// A panel button's access key clicks the button at once rather than after
// the pressed-look animation, so keys typed right behind it reach the view
// it leads to.
#include <QObject>

class QPushButton;

namespace pondrel {

class InstantAccessKeys : public QObject {
public:
    using QObject::QObject;
    void Watch(QPushButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace pondrel
