#pragma once
// The peak list window "PDH/RDH peak positions": the peak table of the
// fitting window as a two-column list "X"/"Y" and, beside it, as a comb plot.
// A new window each time; it frees itself when closed.
#include <QTableWidget>
#include <QWidget>

#include "fitting/peak_table.h"
#include "plot/ui/tfrgraph2d.h"

namespace grainex::ui {

class TFpeaklist : public QWidget {
    Q_OBJECT
public:
    explicit TFpeaklist(const PeakTable& table, QWidget* parent = nullptr);

    QTableWidget* SGpeaks;
    TFrgraph2d* Frgraph;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace grainex::ui
