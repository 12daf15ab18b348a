#pragma once

#include "framework/dsp/VelderDistortionMinimal.h"

/** The Kestry pedal's preamp: the drive scaling of its volume control and its two
    measured impulse responses. */
class KestryTCDistortion : public VelderDistortionMinimal
{
public:
    KestryTCDistortion();

    /** Queues the two embedded responses; each convolution installs its own from its
        loader thread a few milliseconds later. */
    void reloadPreampCharacteristics() override;
};
