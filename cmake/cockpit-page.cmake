# Makes the web console's page in the folder OUTPUT, for the web editor at
# QM_WEB_PROGRAM: its manifest, document and style as they are, and one
# script (the renderer, the program's path and the page), so that the
# browser fetches a single script before the editor is drawn.
#   cmake -DQM_WEB_PROGRAM=PATH -DOUTPUT=FOLDER -P cockpit-page.cmake
# The build includes it with the same two variables set.
set(qm_page_source ${CMAKE_CURRENT_LIST_DIR}/../data/cockpit)
file(MAKE_DIRECTORY ${OUTPUT})
file(COPY ${qm_page_source}/manifest.json ${qm_page_source}/index.html
     ${qm_page_source}/quillmarsh.css DESTINATION ${OUTPUT})
file(READ ${qm_page_source}/renderer.js qm_renderer)
file(READ ${qm_page_source}/program.js.in qm_program)
string(CONFIGURE "${qm_program}" qm_program @ONLY)
file(READ ${qm_page_source}/page.js qm_page)
file(WRITE ${OUTPUT}/quillmarsh.js "${qm_renderer}\n${qm_program}\n${qm_page}")
