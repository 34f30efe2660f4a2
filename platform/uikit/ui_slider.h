#pragma once
// UISlider: a value between a minimum and a maximum (0 and 1 unless set), shown by where its
// thumb stands on the track. The value is a float, as on the device; setting it (or the range)
// keeps it within the range and sends no action. A finger that goes down on the thumb drags it:
// every move sets the value for where the finger is and, while the slider is continuous (as it
// starts), sends value-changed at once; a slider that is not continuous sends it once, when the
// finger lifts after the value changed. A touch on the track beside the thumb moves nothing.
#include "uikit/ui_control.h"

namespace uikit {

struct UISliderObject : UIControlObject {
    float value = 0;
    float minimumValue = 0;
    float maximumValue = 1;
    bool continuous = true;
    float valueAtTouchDown = 0;
    objc::Ref<> minimumTrackTintColor;
    objc::Ref<> maximumTrackTintColor;
    objc::Ref<> thumbTintColor;
};

inline UISliderObject* asSlider(objc::id obj) {
    return objc::native_cast<UISliderObject>(obj);
}

// The thumb's centre for a value, and the value for a point, in the slider's coordinates.
CGPoint sliderPointForValue(UISliderObject* slider, double value);
double sliderValueAtPoint(UISliderObject* slider, CGPoint point);

void installSliderClass(objc::Runtime& rt);

} // namespace uikit
