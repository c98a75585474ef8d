#pragma once
#include <memory>

#include "draw/panel.h"

namespace pondrel {

// The weight plot (6) and goal plot (7) with their results box and printout.
class PlotPanel : public Panel {
public:
    explicit PlotPanel(PanelContext context);
    ~PlotPanel() override;
    void Open(int code) override;
    void Paint() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pondrel
