// SPDX-License-Identifier: MIT
// Signature help: the fact or action whose arguments the cursor is among,
// and which of them it is at.

#include "korvax/service/service_p.h"

#include "korvax/symbols/symbols.h"

namespace korvax::service {

std::optional<SignatureHelp> SignatureAt(const DocumentView &doc, std::size_t offset)
{
    const Outline &o = *doc.outline;
    for (int form = o.FormAt(offset); form >= 0; form = o.Forms()[form].parent) {
        const Word *function = CalledFunction(doc, form);
        if (!function)
            continue;
        SignatureHelp help;
        help.label = "(" + function->name;
        for (int code : function->params) {
            const std::string name = doc.vocabulary->ParameterName(code);
            help.label += " ";
            help.parameters.emplace_back(static_cast<int>(help.label.size()),
                                         static_cast<int>(help.label.size() + name.size()));
            help.label += name;
            help.parameterDocs.push_back(doc.vocabulary->TypeText(code));
        }
        help.label += ")";
        help.documentation = doc.vocabulary->Describe(*function, doc.project.settings);
        // The argument the cursor is in or before: items that end before it,
        // less the head.
        const std::span<const int> items = o.Items(o.Forms()[form]);
        int done = 0;
        for (int item : items) {
            const int nested = o.FormOpenedBy(item);
            const std::size_t end = nested >= 0 && o.Forms()[nested].close >= 0
                                        ? o.Tokens()[o.Forms()[nested].close].End()
                                        : o.Tokens()[item].End();
            if (end < offset)
                ++done;
        }
        help.activeParameter = std::max(0, done - 1);
        if (!function->params.empty())
            help.activeParameter =
                std::min(help.activeParameter, static_cast<int>(function->params.size()) - 1);
        return help;
    }
    return std::nullopt;
}

} // namespace korvax::service
