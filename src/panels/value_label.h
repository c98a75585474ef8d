#pragma once
#include <QLabel>

namespace pondrel {

// A value box of a panel: it shows one field's value and may be the field
// being changed. A screen reader hears the field's name (the accessible
// name), the value as its text, and the box being changed as selected.
class ValueLabel : public QLabel {
    Q_OBJECT
public:
    explicit ValueLabel(QWidget* parent = nullptr);

    void SetValue(const QString& value);
    void SetSelected(bool selected);
    bool Selected() const { return selected_; }

private:
    bool selected_ = false;
};

}  // namespace pondrel
