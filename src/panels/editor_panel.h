#pragma once
#include <memory>

#include "draw/panel.h"

namespace pondrel {

// The weight editor (5) with its month calendar and the listing printout.
class EditorPanel : public Panel {
public:
    explicit EditorPanel(PanelContext context);
    ~EditorPanel() override;
    void Open(int code) override;
    void Paint() override;
    void MousePress(double x, double y, Qt::MouseButton button) override;
    bool Commit() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pondrel
