#pragma once
#include <memory>

#include "draw/panel.h"

namespace pondrel {

// The weight and calorie analysis (8) with its printout.
class AnalysisPanel : public Panel {
public:
    explicit AnalysisPanel(PanelContext context);
    ~AnalysisPanel() override;
    void Open(int code) override;
    void Paint() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pondrel
