// The engine's task pool: drivers cut their work into slices, hand each slice with a copy of their
// TaskFuncParams record to the pool and wait for all of them. Tasks run on the engine's own worker
// threads, one fewer than the processors the process may use (MP::UsableProcessorCount: its affinity
// mask and CPU quota), and on the driver's thread while it waits: together one runner per processor.
//
// Only one thread drives the pool at a time (the engine lock sees to that); a task never submits
// or waits for other tasks itself.
#pragma once

#include <cstddef>
#include <cstdint>

// The record every task receives by value. Slots a driver does not set keep whatever the previous
// driver left, so a task reads only the slots its own driver fills.
struct TaskFuncParams
{
    int32_t x_start = 0; // column window [x_start, x_end) of rectangle tasks
    int32_t x_end = 0;
    int32_t y_start = 0; // the slice: rows (or table indices) [y_start, y_end)
    int32_t y_end = 0;
    int32_t slice_index = 0; // column-split tasks: this task's number ...
    int32_t slice_count = 0; // ... of that many
    void* ptr_a = nullptr;
    void* ptr_b = nullptr;
    void* ptr_c = nullptr; // filter drivers put their MP_Params pointer here
    void* vars = nullptr;  // the source file's TaskParamsV record
};

typedef void (*TaskFunc)(TaskFuncParams);

// A submitted task: the function and its copy of the record.
struct CKernelTask
{
    TaskFunc func = nullptr;
    TaskFuncParams params;
};

// Size and capacity of the pool's task list (kernelthreads.cpp: the tasks submitted since the last
// wait, started in this order; up to 256 need no heap memory, beyond that the capacity doubles). A
// constant without construction, so that the engine can be started and used from another file's
// static initialiser before this file's objects exist. The list's type stays in the pool's own file:
// this header is in nearly every engine file, and the Qt container would bring Qt Core into each.
struct CKernelTaskListView
{
    std::ptrdiff_t size() const;
    std::ptrdiff_t capacity() const;
};

class CKernelThreads
{
public:
    // Queues the task; an idle worker starts it at once.
    static void AddTask(TaskFunc func, TaskFuncParams params);
    // Runs queued tasks on the calling thread until none is left to start, then waits until every task
    // submitted since the last wait has finished, and forgets them.
    static void WaitTasks();

    static constexpr CKernelTaskListView s_FutureList{};
};

// Drops the task silently while a cancel request is pending.
void C_AddTask(TaskFunc func, TaskFuncParams params);
void C_WaitTasks();

// Progress of the running operation: posts the value for categories >= 0 to the progress sink and
// raises the global calculation progress in every case.
void C_AddMessage(int category, float progress);

namespace MP
{
// Receives the progress posts of C_AddMessage for categories >= 0. The application shell installs its
// progress service here; until then the posts only reach the global progress value.
typedef void (*ProgressSink)(unsigned int category, float progress);
void SetProgressSink(ProgressSink sink);
ProgressSink GetProgressSink();

// Where a driver reports its progress (a file's _category, _progressstart and _progressdelta).
struct ProgressContext
{
    int category = -1;
    float start = 0.0f;
    float delta = 0.0f;
};

// Which closed bands report progress: none, every band, or bands whose number is a multiple of 4 or 8
// (the first band always reports).
enum class ProgressCadence
{
    None = 0,
    EveryBand = 1,
    Every4 = 4,
    Every8 = 8
};

// The slicing rules every driver follows. Each sets tp.y_start/y_end per slice and submits a copy of
// tp; the other slots are the driver's. All of them wait for their tasks before they return.

// Row slices: n slices of [0, h), empty ones skipped, one wait.
void RunRowSlices(TaskFunc func, TaskFuncParams& tp, int h);
// Bands of about 64 x n rows, n slices each; a wait after every band and a progress report where the
// cadence asks for one.
void RunBands(TaskFunc func, TaskFuncParams& tp, int h, ProgressCadence cadence = ProgressCadence::None,
              const ProgressContext* progress = nullptr);
// The rows [start, end) of one band on up to `tasks` tasks that take a few rows at a time until none is
// left, then one wait: the band ends when its rows are done rather than when its slowest fixed slice
// is. func sees tp with its own y_start/y_end per claim.
void RunBandRowsShared(TaskFunc func, const TaskFuncParams& tp, int start, int end, int tasks);
// The rows of several pictures on one fan-out, for work that is the same per picture (the frames of a
// bracket being prepared): picture k's rows [0, heights[k]) are cut into pieces of `grain` rows, and
// up to n tasks take the pieces, the pictures' in turn (the first piece of each, then the second ...),
// until none is left. So the pictures are worked side by side, each by every runner, and no picture
// waits for the one before it. func(context, picture, first row, end row) handles one piece; one wait.
typedef void (*PictureRowsFunc)(void* context, int picture, int y0, int y1);
void RunPictureRows(PictureRowsFunc func, void* context, const int* heights, int pictures, int grain);
// Table slices of [0, 65536): every slice is submitted, the last one ends at exactly 65536.
void RunTableSlices(TaskFunc func, TaskFuncParams& tp);
// Column slices: n tasks with slice_index 0 .. n-1 and slice_count n over the rows [0, h).
void RunColumnSlices(TaskFunc func, TaskFuncParams& tp, int h);
// Columns [first, last) of slice k of a column-split fan-out over width w.
void ColumnSliceRange(int w, int sliceIndex, int sliceCount, int* first, int* last);
} // namespace MP
