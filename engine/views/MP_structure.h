// Task bodies of structure detection (the drivers are declared in MP_calc.h). Each works on the row
// slice [y_start, y_end) of the file's parameter record, which its driver fills.
#pragma once

#include "runtime/kernelthreads.h"

void MP_task_calcStructureBuffer(TaskFuncParams tp);
void MP_task_calcStructureDetection_Landscape(TaskFuncParams tp);
void MP_task_calcStructureDetection_Altstadt(TaskFuncParams tp);
void MP_task_calcStructureDetection_Beach(TaskFuncParams tp);
void MP_task_calcStructureDetection_Blumen(TaskFuncParams tp);
void MP_task_calcStructureDetection_Wald(TaskFuncParams tp);
void MP_task_calcStructureDetection_Wuste(TaskFuncParams tp);
void MP_task_calcStructureDetection_Schneeberg(TaskFuncParams tp);
void MP_task_calcStructureDetection_Sharpness(TaskFuncParams tp);
void MP_task_calcStructureDetection_Luminance(TaskFuncParams tp);
void MP_task_calcStructureDetection_Saturation(TaskFuncParams tp);
// One plane (ptr_a) blurred in place with the block in ptr_c; four run at once.
void MP_task_blurStructurePlane(TaskFuncParams tp);
void MP_task_showStructureDetection(TaskFuncParams tp);
void MP_task_blendStructureDetection(TaskFuncParams tp);
void MP_task_blendBufferIntensity(TaskFuncParams tp);
