// Task bodies of the channel operations and the flat- and dark-frame calibration (the entry points
// are declared in MP_calc.h). Each works on the row slice [y_start, y_end) of the file's parameter
// record, which its entry point fills; the difference pre-task fills the table range [y_start, y_end).
#pragma once

#include "runtime/kernelthreads.h"

void MP_task_ChannelConvertLuminance(TaskFuncParams tp);
void MP_task_ChannelConvertRedLuminance(TaskFuncParams tp);
void MP_task_ChannelConvertGreenLuminance(TaskFuncParams tp);
void MP_task_ChannelConvertBlueLuminance(TaskFuncParams tp);
void MP_task_ChannelConvertColorMap(TaskFuncParams tp);
void MP_TaskPre_ChannelConvertDifference(TaskFuncParams tp);
void MP_task_ChannelConvertDifference(TaskFuncParams tp);
void MP_task_HslBlend(TaskFuncParams tp);
void MP_task_HslBlend2(TaskFuncParams tp);
void MP_task_HslBlend3(TaskFuncParams tp);
void MP_task_HslBlend4(TaskFuncParams tp);
void MP_task_HslBlend5(TaskFuncParams tp);
void MP_task_calcGreyConversion(TaskFuncParams tp);
// Writes the four sums of its slice into slot slice_index.
void MP_task_SetLuminanceRGBFromBuffer(TaskFuncParams tp);
void MP_task_CalibrateFlatFrame(TaskFuncParams tp);
void MP_task_CalibrateFlatFrameColored(TaskFuncParams tp);
void MP_taskpre_CalibrateDarkFrame(TaskFuncParams tp);
void MP_task1_CalibrateDarkFrame(TaskFuncParams tp);
void MP_task2_CalibrateDarkFrame(TaskFuncParams tp);
