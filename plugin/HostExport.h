// The host side of the export plug-in interface, as far as the export module uses it: the records a host
// hands to the module's entry point, the callbacks in them, the selectors, the document modes and the
// result codes, and the shape of the module's registration table. Plain C layout, shared by the module
// and any host that loads it (the test host among them).
#pragma once

#include <cstdint>

extern "C" {

typedef int16_t HostResult;
typedef uint8_t HostBoolean;

// A block of memory the host keeps for the module between calls; only the host's procedures touch it.
typedef struct HostMemory* HostHandle;

// Selectors of the entry point.
enum
{
    kExportSelectorAbout = 0,
    kExportSelectorStart = 1,
    kExportSelectorContinue = 2,
    kExportSelectorFinish = 3,
    kExportSelectorPrepare = 4
};

// Document modes (`imageMode`).
enum
{
    kHostModeGrayScale = 1,
    kHostModeRGBColor = 3,
    kHostModeCMYKColor = 4,
    kHostModeLabColor = 9,
    kHostModeGray16 = 10,
    kHostModeRGB48 = 11,
    kHostModeRGB96 = 16,
    kHostModeGray32 = 17
};

// Result codes.
enum
{
    kHostNoErr = 0,
    kHostParamErr = -50,
    kHostWritErr = -20,
    kHostOpenErr = -23,
    kHostMemFullErr = -108,
    kHostUserCanceledErr = -128,
    kHostExportBadMode = -30201,
    kHostEditorNotStarted = -30901
};

struct HostPoint16
{
    int16_t v;
    int16_t h;
};

struct HostPoint32
{
    int32_t v;
    int32_t h;
};

struct HostRect32
{
    int32_t top;
    int32_t left;
    int32_t bottom;
    int32_t right;
};

// The host's memory procedures (`handleProcs`).
struct HostHandleProcs
{
    HostHandle (*newProc)(int32_t size);
    void (*disposeProc)(HostHandle handle);
    void* (*lockProc)(HostHandle handle, HostBoolean moveHigh);
    void (*unlockProc)(HostHandle handle);
};

// The host's basic suite, kept for the host's suite services; the module calls none of them.
struct HostBasicSuite;

// The record of every selector but About.
struct ExportRecord
{
    HostBoolean (*abortProc)(void);          // true: the user asked to cancel
    void (*progressProc)(int32_t done, int32_t total);
    int32_t maxData;                         // bytes the module may ask for at once
    int16_t imageMode;
    HostPoint16 imageSize;                   // height (v) and width (h) for hosts without 32-bit coordinates
    int16_t depth;                           // bits per sample: 8, 16 or 32
    int16_t planes;                          // samples per pixel, side by side in `data`
    int16_t loPlane;                         // first and last plane of the requested region
    int16_t hiPlane;
    void* data;                              // the requested region, set by `advanceState`
    int32_t rowBytes;                        // stride of `data`
    unsigned char filename[256];             // the document's file name: length byte, then UTF-8 bytes
    const HostHandleProcs* handleProcs;
    HostResult (*advanceState)(void);        // delivers the region of `theRect32` and the planes
    HostBasicSuite* sSPBasic;
    HostBoolean HostSupports32BitCoordinates;
    HostBoolean PluginUsing32BitCoordinates;
    HostPoint32 imageSize32;
    HostRect32 theRect32;                    // the region requested next; all zeros ends the transfer
};

// The host's platform data of the About record.
struct HostPlatformData
{
    intptr_t hwnd;                           // the host's window (unused where no window system is)
};

struct AboutRecord
{
    HostPlatformData* platformData;
    HostBasicSuite* sSPBasic;
};

// The entry point: `parameterBlock` is an AboutRecord for selector 0, an ExportRecord else; `data` is
// the module's slot, where it keeps the handle of its state between calls.
typedef void (*PluginMainProc)(int16_t selector, void* parameterBlock, intptr_t* data, int16_t* result);

// The registration table the host reads to register the module: six properties, each with its vendor
// and key code (four characters), and either a text or a number.
struct HostProperty
{
    char vendor[5];
    char key[5];
    const char* text;
    uint32_t number;
};

struct HostPropertyList
{
    int32_t version;
    int32_t count;
    HostProperty properties[6];
};

// Flags of the "mode" property.
enum
{
    kHostModeFlagGrayScale = 1u << kHostModeGrayScale,
    kHostModeFlagRGBColor = 1u << kHostModeRGBColor
};

#define HALVERO_PLUGIN_ENTRY_NAME "PluginMain"
#define HALVERO_PLUGIN_TABLE_NAME "PluginPropertyList"

} // extern "C"
