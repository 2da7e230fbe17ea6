// The fitting window's peak table seen from its two side windows: the
// release dialog, which frees single peaks' scale, position and width, and
// the peak list.
#include "fitting/ui/tfcmpexp.h"
#include "fitting/ui/tfpeaklist.h"

namespace grainex::ui {

ReleaseSources TFcmpExp::releaseSources()
{
    const PageFields& polyGauss = pageFields().polyGauss;
    return ReleaseSources{
        peaks_,
        releases_,
        ReleaseStartFields{polyGauss[prm::a].text, polyGauss[prm::b].text, polyGauss[prm::c].text},
        [this] {
            return run_ ? ReleaseLastFit{received_, run_->shape, run_->window} : ReleaseLastFit{};
        },
        [this] { return std::filesystem::path(shownSettings().pathDataExp); },
    };
}

void TFcmpExp::BreleaseClick()
{
    if (peaks_.r.empty())
        return;
    if (!release_) {
        release_ = new TFrelease(releaseSources(), this);
        connect(release_, &TFrelease::closed, this, [this](bool any) { showReleaseState(any); });
    }
    release_->show();
    release_->raise();
    release_->activateWindow();
}

void TFcmpExp::BshowClick()
{
    auto* list = new TFpeaklist(peaks_, this);
    list->show();
}

// The circle beside "Release  s.f., p.w.": green while a peak is released.
void TFcmpExp::showReleaseState(bool any)
{
    LreleaseState->setStyleSheet(any ? "color: green" : "color: red");
}

}  // namespace grainex::ui
