#pragma once

#include "framework/dsp/VelderDistortionMinimal.h"

/** The Kestry pedal's preamp: the drive scaling of its volume control and its two
    measured impulse responses. */
class KestryTCDistortion : public VelderDistortionMinimal
{
public:
    KestryTCDistortion();

    /** Installs the two embedded responses in the convolutions, on the calling thread. */
    void reloadPreampCharacteristics() override;
};
