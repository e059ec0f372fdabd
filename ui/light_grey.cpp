/*
 * Answers control-colour messages with a stock brush and sets the text background only for
 * statics.
 */
#include "ui/light_grey.h"

HBRUSH LightGreyBrush() {
    return static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
}

void AnswerLightGrey(MessageRecord& rec) {
    if (rec.message == WM_CTLCOLORSTATIC) SetBkColor(reinterpret_cast<HDC>(rec.wParam), RGB(192, 192, 192));
    rec.result = reinterpret_cast<LRESULT>(LightGreyBrush());
}
