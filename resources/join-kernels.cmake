# Joins the device kernel files (INPUTS, separated by '|', already in name order) into OUTPUT.
# The output is rewritten only when its text changes.
string(REPLACE "|" ";" inputs "${INPUTS}")
set(text "")
foreach(file ${inputs})
  get_filename_component(name ${file} NAME)
  file(READ ${file} part)
  string(APPEND text "// ---- ${name}\n${part}\n")
endforeach()
set(tmp "${OUTPUT}.tmp")
file(WRITE ${tmp} "${text}")
file(COPY_FILE ${tmp} ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${tmp})
