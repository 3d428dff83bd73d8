# Faults put back in the core (src/roots/), each built into a verifier of
# its own from the core's sources with the fault in its copy of one file:
# the verifier's digest of a stride run must differ from the true one.
# A fault stays in the code it was written for: when its text is no longer
# in the file, its test fails until the fault is written again.

set(verify_sources verify.cpp cases.cpp signs.cpp runs.cpp proofs.cpp record.cpp)
get_target_property(core_sources roots_core SOURCES)
get_target_property(report_sources report SOURCES)

# add_fault(NAME FILE [WITHIN] WAS IS [WAS IS ...]): the verifier NAME built
# with src/roots/FILE in which the text of each variable WAS is replaced by
# that of IS; WITHIN: the fault keeps every result within its bound, so the
# verifier must report no violation, and only the digest shows it.
function(add_fault name file)
  set(edits ${ARGN})
  set(within "")
  if(edits AND "${ARGV2}" STREQUAL "WITHIN")
    list(POP_FRONT edits)
    set(within within)
  endif()
  set(source ${PROJECT_SOURCE_DIR}/src/roots/${file})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  set(faulty "${text}")
  set(missing "")
  while(edits)
    list(POP_FRONT edits was is)
    string(FIND "${faulty}" "${${was}}" at)
    if(at EQUAL -1)
      list(APPEND missing ${was})
    endif()
    string(REPLACE "${${was}}" "${${is}}" faulty "${faulty}")
  endwhile()
  set(test verify_digest_shows_${name})
  if(missing)
    add_test(NAME ${test} COMMAND sh -c "echo 'the fault ${name} no longer applies to src/roots/${file} (${missing}): write it again in bench/faults.cmake'; exit 1")
  else()
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/faults/${name})
    file(WRITE ${dir}/${file}.new "${faulty}")
    configure_file(${dir}/${file}.new ${dir}/roots/${file} COPYONLY)
    set(sources ${verify_sources})
    foreach(f IN LISTS core_sources report_sources)
      if(f STREQUAL "src/roots/${file}")
        list(APPEND sources ${dir}/roots/${file})
      else()
        list(APPEND sources ${PROJECT_SOURCE_DIR}/${f})
      endif()
    endforeach()
    add_executable(verify_${name} ${sources})
    # the faulty copy of a header before the true one
    target_include_directories(verify_${name} BEFORE PRIVATE ${dir})
    target_include_directories(verify_${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_compile_definitions(verify_${name} PRIVATE ROOTS_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    target_link_libraries(verify_${name} PRIVATE console Threads::Threads)
    add_test(NAME ${test} COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/digest_test.sh 1009 $<TARGET_FILE:verify>
                                  $<TARGET_FILE:verify_${name}> ${within})
  endif()
  set_tests_properties(${test} PROPERTIES LABELS verify TIMEOUT 300)
endfunction()

# The stop test one pass late: the loop compares epsil with the difference
# of the pass before.
set(late_was [=[
    for (int n = 1;; ++n) {
        auto [p, seen] = s();
        p.n = n;
        watch(static_cast<const pass_in<T>&>(p));
        if (std::optional<stop> how = ending(epsil, p.d, seen, n))
            return {p.x, p.d, n, *how};
    }]=])
set(late_is [=[
    T before = std::numeric_limits<T>::infinity();
    for (int n = 1;; ++n) {
        auto [p, seen] = s();
        p.n = n;
        watch(static_cast<const pass_in<T>&>(p));
        if (std::optional<stop> how = ending(epsil, before, seen, n))
            return {p.x, p.d, n, *how};
        before = p.d;
    }]=])
add_fault(late_stop passes.h late_was late_is)

# Dichotomy's midpoint as a/2 + b/2 in float: another value only where a
# half is subnormal.
set(midpoint_was [=[T c = static_cast<T>((static_cast<double>(a) + b) / 2);]=])
set(midpoint_is [=[T c = a / 2 + b / 2;]=])
add_fault(halves_apart passes.h midpoint_was midpoint_is)

# Newton's step an ulp higher for x in [0.25, 0.2501] only: every bound
# still holds.
set(newton_was [=[
    double den = dfunc(x);
    return static_cast<float>(x - num / den);]=])
set(newton_is [=[
    double den = dfunc(x);
    float next = static_cast<float>(x - num / den);
    return x >= 0.25f && x <= 0.2501f ? std::nextafter(next, 1.0f) : next;]=])
add_fault(newton_near_quarter equation.cpp WITHIN newton_was newton_is)
