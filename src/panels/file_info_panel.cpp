// Placeholder until the panel is written: opening it returns to the main display.
#include "file_info_panel.h"

namespace pondrel {

struct FileInfoPanel::Impl {
    PanelContext ctx;
};

FileInfoPanel::FileInfoPanel(PanelContext context) : impl_(std::make_unique<Impl>(Impl{std::move(context)})) {}
FileInfoPanel::~FileInfoPanel() = default;
void FileInfoPanel::Open(int) { impl_->ctx.showMainDisplay(); }
void FileInfoPanel::Paint() {}

}  // namespace pondrel
