#include "billing/Openers.h"

#include "billing/frmAssessment.h"
#include "core/Openers.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Windows.h"

namespace billing {

void registerOpeners()
{
    // The cash assessment: a fresh window for each opening.
    openers::add<openers::Plain>("frmAssessment", [](openers::Plain& h) {
        if (qui::isLoaded<frmAssessment>())
            qui::unload<frmAssessment>();
        frmAssessment* w = qui::instance<frmAssessment>();
        if (!qui::guard(w, QStringLiteral("Open Cash Assessment Entry"), [w] { w->Form_Load(); })) {
            qui::unload<frmAssessment>();
            return;
        }
        openers::show(w, h);
    });
}

} // namespace billing
