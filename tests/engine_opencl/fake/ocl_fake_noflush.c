/* A stand-in OpenCL library for the loader tests: the first 20 entry points the manager binds, each
   failing, and neither clFlush nor clFinish. */
/* CL_INVALID_VALUE */
#define FAKE_STATUS (-30)

#define FAKE(name) \
    int name(void) { return FAKE_STATUS; }

FAKE(clGetPlatformIDs)
FAKE(clGetPlatformInfo)
FAKE(clGetDeviceIDs)
FAKE(clGetDeviceInfo)
FAKE(clCreateContext)
FAKE(clReleaseContext)
FAKE(clCreateProgramWithSource)
FAKE(clBuildProgram)
FAKE(clGetProgramBuildInfo)
FAKE(clReleaseProgram)
FAKE(clCreateCommandQueue)
FAKE(clReleaseCommandQueue)
FAKE(clEnqueueWriteBuffer)
FAKE(clEnqueueReadBuffer)
FAKE(clCreateBuffer)
FAKE(clReleaseMemObject)
FAKE(clCreateKernel)
FAKE(clSetKernelArg)
FAKE(clEnqueueNDRangeKernel)
FAKE(clReleaseKernel)
