// Placeholder until the panel is written: opening it returns to the main display.
#include "analysis_panel.h"

namespace pondrel {

struct AnalysisPanel::Impl {
    PanelContext ctx;
};

AnalysisPanel::AnalysisPanel(PanelContext context) : impl_(std::make_unique<Impl>(Impl{std::move(context)})) {}
AnalysisPanel::~AnalysisPanel() = default;
void AnalysisPanel::Open(int) { impl_->ctx.showMainDisplay(); }
void AnalysisPanel::Paint() {}

}  // namespace pondrel
