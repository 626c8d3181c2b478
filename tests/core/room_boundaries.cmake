# Compiles one include of every room of the core against every room's view:
# it must build where the room may use the other, and fail where it may not.
# Run with -DCXX=... -DVIEWS=<folder of the views> -DROOMS="a;b" -DUSES_<room>="..."
# -DRANDOM123=<include folder>.
set(header_base base/errors.h)
set(header_random random/random.h)
set(header_theory theory/theory.h)
set(header_engine engine/q_base.h)
set(header_analysis analysis/replication_summary.h)
set(header_settings settings/settings_check.h)
set(header_batch batch/run_pool.h)

set(failures "")
set(source ${WORK}/include_probe.cpp)
foreach(room ${ROOMS})
  foreach(other ${ROOMS})
    file(WRITE ${source} "#include \"${header_${other}}\"\n")
    execute_process(COMMAND ${CXX} -std=c++17 -fsyntax-only -I${VIEWS}/${room} -I${RANDOM123} ${source}
                    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    list(FIND USES_${room} ${other} used)
    if(other STREQUAL room OR NOT used EQUAL -1)
      if(NOT status EQUAL 0)
        list(APPEND failures "${room} may use ${other}, but ${header_${other}} does not compile there")
      endif()
    elseif(status EQUAL 0)
      list(APPEND failures "${room} may not use ${other}, yet ${header_${other}} compiles there")
    endif()
  endforeach()
endforeach()
if(failures)
  string(REPLACE ";" "\n" failures "${failures}")
  message(FATAL_ERROR "${failures}")
endif()
