/*
 * Registers, under each window's name, a function that builds a new results window, loads it and
 * shows it through the opener helpers. The three plain windows are loaded with nothing handed to
 * them. The result windows share one template that copies the request's numbers and ShowRecord
 * from the handle before the load.
 */
#include "results/Openers.h"

#include "core/Openers.h"
#include "platform/ui/Windows.h"
#include "results/ResultForm.h"
#include "results/frmCancelResult.h"
#include "results/frmResultEntry.h"
#include "results/frmResultInquiry.h"

namespace results {

namespace {

// A result window: a new one for each opening, the contract set, the load, then the showing.
template<class W>
void openResult(openers::ResultEntry& h)
{
    W* w = qui::fresh<W>();
    w->PatHospNum = h.PatHospNum;
    w->PatIdNum = h.PatIdNum;
    w->PatRequestNum = h.PatRequestNum;
    // Set before Form_Load, which reads the request number and ShowRecord to choose between
    // loading a saved result and a new one.
    w->ShowRecord = h.ShowRecord;
    try {
        w->Form_Load();
    } catch (...) {
        // A load that throws leaves no half-built window behind; the exception still reaches the
        // opener's caller.
        w->deleteLater();
        throw;
    }
    openers::show(w, h);
}

} // namespace

void registerOpeners()
{
    openers::add<openers::Plain>("frmResultEntry", [](openers::Plain& h) {
        frmResultEntry* w = qui::fresh<frmResultEntry>();
        w->Form_Load();
        openers::show(w, h);
    });
    openers::add<openers::Plain>("frmResultInquiry", [](openers::Plain& h) {
        frmResultInquiry* w = qui::fresh<frmResultInquiry>();
        w->Form_Load();
        openers::show(w, h);
    });
    openers::add<openers::Plain>("frmCancelResult", [](openers::Plain& h) {
        frmCancelResult* w = qui::fresh<frmCancelResult>();
        w->Form_Load();
        openers::show(w, h);
    });
    openers::add<openers::ResultEntry>("frmResult", openResult<frmResult>);
    openers::add<openers::ResultEntry>("frmResultVer3", openResult<frmResultVer3>);
    openers::add<openers::ResultEntry>("frmResultVer2", openResult<frmResultVer2>);
    openers::add<openers::ResultEntry>("frmResultVer1", openResult<frmResultVer1>);
    openers::add<openers::ResultEntry>("frmResult_VOKA", openResult<frmResult_VOKA>);
    openers::add<openers::ResultEntry>("frmABGResult", openResult<frmABGResult>);
    openers::add<openers::ResultEntry>("frmResultPeak", openResult<frmResultPeak>);
}

} // namespace results
