// Placeholder until the panel is written: opening it returns to the main display.
#include "editor_panel.h"

namespace pondrel {

struct EditorPanel::Impl {
    PanelContext ctx;
};

EditorPanel::EditorPanel(PanelContext context) : impl_(std::make_unique<Impl>(Impl{std::move(context)})) {}
EditorPanel::~EditorPanel() = default;
void EditorPanel::Open(int) { impl_->ctx.showMainDisplay(); }
void EditorPanel::Paint() {}

}  // namespace pondrel

namespace pondrel {
void EditorPanel::MousePress(double, double, Qt::MouseButton) {}
}  // namespace pondrel
