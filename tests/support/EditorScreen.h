#pragma once

// Where the editor's widgets and views sit in its 1024 x 768 window, from the
// layouts: the tool window "w1" at (8, 34) with its client area 8 px in and
// 32 px down, the tool sheets 6 px and 31 px inside "tabs" (sheet origin at
// 22, 133); the inspectors "w3" and "w4" with their client area at (724, 92).

#include "WindowSteps.h"

// Mode buttons and tool sheet tabs of "w1".
constexpr Point kMapButton{50, 80}, kPaintButton{122, 80}, kObjectsButton{194, 80}, kWalkButton{266, 80};
constexpr Point kMapTab{44, 115}, kPaintTab{101, 115};
// Sheet contents: brush bars, save, layer list, object list, insert.
constexpr int kSizeBarY = 168, kHeightBarY = 218, kBarLeft = 22, kBarWidth = 272;
constexpr Point kSaveButton{97, 294};
constexpr Point kLayerCombo{158, 274}, kRockEntry{78, 344};
constexpr Point kHouseEntry{60, 256}, kTreeEntry{60, 278}, kInsertButton{112, 454};
// The Objects sheet's scatter brush: its switch and Erase, its size bar,
// the kinds list's rows (house, pine, tree, crates, rock, well, 22 px apart:
// the lamp post is no kind) and its number fields.
constexpr Point kScatterSwitch{60, 148}, kScatterErase{200, 148};
constexpr int kObjectsSizeBarY = 194;
constexpr Point kFirstKind{80, 244};
constexpr int kKindStep = 22;
constexpr Point kScatterDensity{128, 370}, kScatterSeed{268, 370};
constexpr Point kScatterSpacing{268, 430};
// The Map sheet's tool and fall-off combos, their lists' entries (the first
// entry 25 px below the combo, 22 px apart) and the Set height field.
constexpr Point kToolCombo{200, 332}, kFalloffCombo{200, 364}, kSetHeightField{200, 396};
constexpr int kComboEntryDy = 25, kComboEntryStep = 22;
constexpr Point comboEntry(Point combo, int index)
{
    return {combo.x - 50, combo.y + kComboEntryDy + index * kComboEntryStep};
}
// Save notice, top menu, colour picker.
constexpr Point kNoticeOk{511, 419};
constexpr Point kWorldMenu{34, 12}, kAmbientItem{80, 40}, kSaveItem{80, 62};
constexpr Point kImportHeightsItem{80, 84}, kExportHeightsItem{80, 106};
constexpr Point kImportLayersItem{80, 128}, kExportLayersItem{80, 150};
// The file dialog "w7", centred: its name field, height range and OK.
constexpr Point kFileName{543, 476}, kRangeLow{385, 511}, kRangeHigh{507, 511}, kFileOk{604, 589};
constexpr Point kEditRed{615, 294}, kEditGreen{615, 326}, kEditBlue{615, 358};
constexpr Point kColourOk{443, 432}, kColourCancel{580, 432};
// Object inspector "w3".
constexpr Point kRotateX{876, 153}, kSizeField{784, 265}, kSetSize{930, 265};
constexpr Point kShadowToggle{740, 299}, kImprint{793, 337}, kDeleteObject{939, 337};
constexpr Point kDropToGround{939, 299};
constexpr int kRotationBarY = 183, kInspectorBarLeft = 724, kInspectorBarWidth = 284;
// Light inspector "w4".
constexpr Point kExactRange{878, 155}, kApplyRange{971, 155}, kLightShadows{740, 287};
constexpr Point kDiffuse{793, 320}, kSpecular{939, 320}, kCloseLight{939, 357};
// Things the walk-mode start view shows: the well left of the player, the
// lantern of the lamp post right of it.
constexpr Point kWell{522, 300}, kLantern{668, 188};
// Screen regions (ImageMagick geometry): a part of the world clear of every
// widget, the coordinate read-out, the frame statistics, the tool window.
constexpr const char* kWorldCrop = "680x440+330+300";
constexpr long kWorldPixels = 680L * 440L;
constexpr const char* kLocCrop = "200x62+8+698";
constexpr const char* kStatsCrop = "192x22+824+30";
constexpr const char* kToolWindowCrop = "300x470+8+34";
// The questions "w5" (quit with unsaved changes) and "w6" (restore a
// recovery copy), centred in the window: client area at (310, 351).
constexpr Point kQuitSave{374, 406}, kQuitDiscard{528, 406}, kQuitCancel{666, 406};
constexpr Point kRestore{374, 406}, kDiscardRecovery{510, 406};
// The Edit menu beside World, and its two entries.
constexpr Point kEditMenu{104, 12}, kUndoItem{150, 40}, kRedoItem{150, 62};
// The inspectors' message lines (why a typed number was refused), the
// inspectors' place, the rotation bar, the colour picker's caption.
constexpr const char* kObjectMessageCrop = "284x20+724+502";
constexpr const char* kLightMessageCrop = "284x20+724+378";
constexpr const char* kInspectorCrop = "300x360+716+60";
constexpr const char* kRotationBarCrop = "284x18+724+174";
constexpr const char* kPickerCaptionCrop = "280x20+370+184";
