#pragma once
#include <memory>

#include "draw/panel.h"

namespace pondrel {

// The file-information panel: New Weight File (1) and Change File Info (2).
class FileInfoPanel : public Panel {
public:
    explicit FileInfoPanel(PanelContext context);
    ~FileInfoPanel() override;
    void Open(int code) override;
    void Paint() override;
    bool Commit() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pondrel
