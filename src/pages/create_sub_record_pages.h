#pragma once
// Pages 1 to 14 of the main window, made for it: one engine (SubRecordPage)
// over fourteen descriptions.
#include <memory>
#include <vector>

#include "ui/page_controller.h"

class QWidget;

namespace qarnet {

struct AppState;
struct EditState;
class Prompter;

struct PageEnvironment {
    AppState& state;
    EditState& edit;
    Prompter& prompter;
};

// The controllers of pages 1 to 14, in page order; each widget() is the
// page's content, parented to `parent`.
std::vector<std::unique_ptr<PageController>> createSubRecordPages(PageEnvironment& environment,
                                                                  QWidget* parent);

}  // namespace qarnet
