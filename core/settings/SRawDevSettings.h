#pragma once

// The RAW development settings (the RAW development window's controls, named after their rawdev.ini
// keys): decoding, denoising, white balance, scaling and the after-load steps. The de-ghosting values
// are shown by the merge dock as well; this record is their one home.
struct SRawDevSettings
{
    bool bDenoiseGroup = false;               // m_pDenoiseGroupBox
    bool bOptimizeGroup = false;              // m_pOptimizeGroupBox
    bool bWhiteBalanceGroup = false;          // m_pWhiteBalanceGroupBox
    bool bColorspaceGroup = false;            // m_pColorspaceGroupBox
    bool bAlignmentGroup = false;             // m_pAlignmentGroupBox
    bool bDenoiseDark = false;                // m_pDenoiseDarkCheckBox
    bool bDenoiseHotPixel = false;            // m_pDenoiseHotPixelCheckBox
    bool bOptimizeDarkGrey = false;           // m_pOptimizeDarkGreyCheckBox
    bool bOptimizeLights = false;             // m_pOptimizeLightsCheckBox
    bool bAlignmentDisplacement = false;      // m_pAlignmentDisplacementCheckBox
    bool bAlignmentDetail = false;            // m_pAlignmentDetailCheckBox
    bool bAlignmentMicroDetails = false;      // m_pAlignmentMicroDetailsCheckBox
    float fDenoiseSlider = 0.0f;              // m_pDenoiseSlider, relative position 0..1
    int iColorspaceIndex = 0;                 // m_pColorspaceComboBox
    float fWhiteBalanceTemperature = 6500.0f; // Kelvin, 1000..16500; negative: automatic (picture's white)
    int iDenoiseQuality = 1;                  // GetDenoiseQualityByCheckdState, 0..2
    int iAlignQuality = 1;                    // GetAlignQualityByCheckdState, 0..3
    double dScalePercent = 100.0;             // m_pScaleSpinBox, percentage of the area
    int iScaleFilter = 4;                     // m_pScaleComboBox
    bool bAutoRotate = false;                 // automatic rotation by the EXIF orientation
    // After-load steps (alignment, exposure optimisation, de-ghosting).
    bool bAlignmentRotate = false;            // m_pAlignmentRotateCheckBox
    bool bAlignmentZoom = false;              // m_pAlignmentZoomCheckBox
    bool bAlignmentAutoCrop = true;           // m_pAlignmentAutoCropCheckBox
    int iAlignmentInterpolation = 6;          // m_pAlignmentReduceArtifactsComboBox, 0..6
    bool bAlignmentGenetic = true;            // m_pAlignmentAlignGeneticCheckBox (multi-pass)
    float fAlignmentAccuracy = 0.5f;          // m_pAlignmentAccuracySlider, position 0..1
    float fAlignmentSearchRadius = 0.5f;      // m_pAlignmentSearchRadiusSlider, position 0..1
    bool bOptimizeExposure = true;            // m_pOptimizeExposureCheckBox
    bool bDeGhostGroup = false;               // m_pDeGhostGroupBox
    bool bDeGhostLocal = true;                // m_pDeGhostLocalCheckBox ("use local MTB")
    int iDeGhostLocalMethod = 2;              // m_pDeGhostLocalComboBox, 0..3
    float fDeGhostBlend = 0.5f;               // m_pDeGhostBlendSlider, position 0..1
    float fDeGhostSharpness = 49.0f / 99.0f;  // m_pDeGhostSlider, position 0..1
    bool bDeGhostPanorama = false;            // m_pDeGhostPanoramaCheckBox

    // Values from rawdev.ini are outside input: brought into their ranges before use.
    SRawDevSettings Clamped() const;
    // What the window's reset button puts into the controls (groups included).
    static SRawDevSettings WindowDefaults();
    // The temperature the window holds for the preset "automatisch" (about -0.99994).
    static float AutomaticWhiteBalanceTemperature();
};
