# Read by cpack before it installs into its staging folder (CPACK_PROJECT_CONFIG_FILE):
# tells the install script that it lays out a package, for the package's own prefix, and
# not an install for the user running cpack (CorvaneInstall.cmake).
set(ENV{CORVANE_INSTALLING_PACKAGE} 1)
