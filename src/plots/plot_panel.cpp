// Placeholder until the panel is written: opening it returns to the main display.
#include "plot_panel.h"

namespace pondrel {

struct PlotPanel::Impl {
    PanelContext ctx;
};

PlotPanel::PlotPanel(PanelContext context) : impl_(std::make_unique<Impl>(Impl{std::move(context)})) {}
PlotPanel::~PlotPanel() = default;
void PlotPanel::Open(int) { impl_->ctx.showMainDisplay(); }
void PlotPanel::Paint() {}

}  // namespace pondrel
