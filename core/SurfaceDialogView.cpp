/*
 * Starts hidden and, when handed a login event, schedules one call of an empty handler a second
 * later.
 */
#include "core/SurfaceDialogView.h"

SurfaceDialogView::~SurfaceDialogView() = default;

bool SurfaceDialogView::init() {
    if (!BaseView::init()) return false;
    setVisible(false);
    return true;
}

void SurfaceDialogView::OnLoginSuccess(EventLoginSuccess* event) {
    if (event) scheduleOnce(engine::schedule_selector(&SurfaceDialogView::onProcessSurfaceDialogs), 1.0f);
}
