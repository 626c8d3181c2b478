# Installs the built package (tavrel_package) into the site directory that
# tavrel_python reads under CMAKE_INSTALL_PREFIX: the user site directory for
# ~/.local, the interpreter's own dist-packages under a prefix it searches
# (/usr/local, /usr), else <prefix>/lib/python3.X/site-packages.
execute_process(
  COMMAND ${tavrel_python} -c [=[
import os, site, sys, sysconfig
prefix = os.path.realpath(sys.argv[1])
if prefix == os.path.realpath(site.getuserbase()):
    print(site.getusersitepackages())
    sys.exit()
for path in sys.path:
    rel = os.path.relpath(os.path.realpath(path), prefix) if path else ''
    if rel.startswith('lib' + os.sep) and path.endswith('-packages'):
        print(path)
        sys.exit()
print(sysconfig.get_path('platlib', 'posix_prefix', {'base': prefix, 'platbase': prefix}))
]=] "${CMAKE_INSTALL_PREFIX}"
  OUTPUT_VARIABLE site_dir OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
file(INSTALL DESTINATION "${site_dir}" TYPE DIRECTORY FILES "${tavrel_package}"
     PATTERN "__pycache__" EXCLUDE)
# The metadata pip reads, with the INSTALLER and RECORD an installer writes.
get_filename_component(dist_info_name "${tavrel_dist_info}" NAME)
file(INSTALL DESTINATION "${site_dir}" TYPE DIRECTORY FILES "${tavrel_dist_info}")
file(WRITE "${site_dir}/${dist_info_name}/INSTALLER" "cmake\n")
file(GLOB_RECURSE installed RELATIVE "${site_dir}" "${site_dir}/tavrel/*" "${site_dir}/${dist_info_name}/*")
list(FILTER installed EXCLUDE REGEX "__pycache__")
list(APPEND installed "${dist_info_name}/RECORD")
list(SORT installed)
list(JOIN installed ",,\n" record)
file(WRITE "${site_dir}/${dist_info_name}/RECORD" "${record},,\n")
